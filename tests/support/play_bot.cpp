#include "tests/support/play_bot.h"

#include <memory>

#include "game/game_context.h"
#include "puzzle/group_rules.h"
#include "tests/support/game_driver.h"

int largestGroupCell(const Board& board) {
  auto scratch = std::make_unique<Board>(board);
  PuzzleState silent;
  bool seen[kBoardCapacity] = {};
  int best = -1;
  int bestSize = 0;
  for (int i = 0; i < scratch->cellCount; ++i) {
    if (seen[i] || !hasMatchingNeighbour(*scratch, i)) continue;
    markGroup(*scratch, silent, i);
    int size = 0;
    for (int j = 0; j < scratch->cellCount; ++j) {
      if (!scratch->cells[j].marked) continue;
      seen[j] = true;
      ++size;
    }
    if (size > bestSize) {
      bestSize = size;
      best = i;
    }
  }
  return best;
}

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
  for (int guard = 0; game.puzzle.removing && guard < 1000; ++guard) driver.frame();
}
