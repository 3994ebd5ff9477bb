/*
 * Plays through the real screen by pixel clicks. A cell's centre comes from its top-left corner
 * plus half the cell size. A group is removed by two clicks, then frames run until removal ends.
 * playToGameOver repeats this on the largest group, clicking past each level-end panel.
 */
#include "tests/support/play_bot.h"

#include <memory>

#include "game/game_context.h"
#include "puzzle/group_rules.h"
#include "tests/support/game_driver.h"

int cellCentreX(const Board& board, int index) {
  return board.cells[index].x1 + board.cellSize / 2;
}

int cellCentreY(const Board& board, int index) {
  return board.cells[index].y1 + board.cellSize / 2;
}

void removeGroupByPressing(GameDriver& driver, int index) {
  const int x = cellCentreX(game.board, index);
  const int y = cellCentreY(game.board, index);
  driver.clickAt(x, y);
  driver.clickAt(x, y);
  // Capped at 1000 frames, so a removal that never ends cannot hang the test.
  for (int guard = 0; game.puzzle.removing && guard < 1000; ++guard) driver.frame();
}

bool playToGameOver(GameDriver& driver) {
  // Presses that continue past a level-end panel count toward the 2000 as well.
  for (int presses = 0; !game.puzzle.gameOver && presses < 2000; ++presses) {
    if (game.puzzle.levelOver) {
      driver.clickAt(kContinueX, kContinueY);
      continue;
    }
    const int cell = largestGroupCell(game.board);
    if (cell < 0) return false;
    removeGroupByPressing(driver, cell);
  }
  return game.puzzle.gameOver;
}
