#include "game/screens/play_screen.h"

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/saved_game.h"
#include "game/screens.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/level_end.h"
#include "game/screens/name_entry.h"
#include "game/screens/options_panel.h"
#include "game/ui/button.h"
#include "game/ui/key_latch.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "media/input/input.h"
#include "media/text/truetype_text.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"

namespace {

constexpr ScreenArea kUndoButton{799, 679, 979, 754};
constexpr ScreenArea kOptionsTab{985, 12, 1012, 292};

// The board's outer bounds, inclusive.
constexpr int kBoardLeft = 212;
constexpr int kBoardTop = 35;
constexpr int kBoardRight = 811;
constexpr int kBoardBottom = 634;

// A rectangle around the board grown by `by` pixels on every side.
void fillAroundBoard(int by, float r, float g, float b) {
  fillRect(kBoardLeft - by, kBoardTop - by, kBoardRight + 1 + by, kBoardBottom + 1 + by, r, g, b,
           1.0f);
}

void drawBoardFrame() {
  fillAroundBoard(7, 0.0f, 0.0f, 0.0f);
  fillAroundBoard(5, 0.78f, 0.38f, 1.0f);
  fillAroundBoard(2, 0.0f, 0.0f, 0.0f);
  fillAroundBoard(0, 0.3f, 0.3f, 0.3f);
}

// The selected cells in light blue, fading with the zoom of a vanishing group.
void drawSelection() {
  const Board& board = game.board;
  for (int i = 0; i < board.cellCount; ++i) {
    const BoardCell& cell = board.cells[i];
    if (!cell.marked) continue;
    fillRect(cell.x1 - 1, cell.y1 - 1, cell.x2 + 2, cell.y2 + 2, 0.5f, 0.9f, 1.0f, cell.zoom);
  }
}

void drawBlocks() {
  const Board& board = game.board;
  for (int i = 0; i < board.cellCount; ++i) {
    const BoardCell& cell = board.cells[i];
    if (cell.colour == 0) continue;
    blitSpriteZoomed(sheet::blockRect(game.puzzle.gameMode, cell.colour), cell.x1, cell.y1,
                     cell.zoom, 1.0f);
  }
}

void drawScore() {
  drawSpriteText("Score", 200, 675, kLabelSet, true);
  drawSpriteText(formatThousands(game.puzzle.score), 200, 715, kMessageSet, true);
}

void drawNeeded() {
  drawSpriteText("Needed", 550, 675, kLabelSet, true);
  const int32_t remaining = remainingToRemove(game.puzzle);
  const std::string text = formatThousands(static_cast<uint32_t>(remaining)) + " of " +
                           formatThousands(static_cast<uint32_t>(game.puzzle.needed));
  drawSpriteText(text, 550, 715, kMessageSet, true);
}

// "LEVEL" down the left edge, then the level's first four characters one under another.
void drawLevelColumn() {
  static const char* const kLetters[5] = {"L", "E", "V", "E", "L"};
  for (int i = 0; i < 5; ++i)
    game.fontNavy24->drawStringCentered(kLetters[i], 0, 40, 10 + 30 * i, 0);
  const std::string level = formatThousands(static_cast<uint32_t>(game.puzzle.level));
  for (size_t i = 0; i < level.size() && i < 4; ++i) {
    const char one[2] = {level[i], '\0'};
    game.fontBlue24->drawStringCentered(one, 0, 40, 180 + 30 * static_cast<int>(i), 0);
  }
}

// A press after the level ended: the next level, or the end of the game.
void continueAfterLevelEnd() {
  if (game.puzzle.gameOver) {
    concludeGame();
    playRuleSound(game.puzzle, RuleSound::ShiftTiles);
    game.clickLatch = true;
    return;
  }
  continueToNextLevel(game.board, game.puzzle);
  recordNextLevel();
  game.clickLatch = true;
}

// The first cell whose rectangle holds (x, y), or -1.
int cellAt(int x, int y) {
  const Board& board = game.board;
  for (int i = 0; i < board.cellCount; ++i) {
    const BoardCell& c = board.cells[i];
    if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) return i;
  }
  return -1;
}

void pressOnBoard(int x, int y) {
  const int cell = cellAt(x, y);
  // The keyboard cursor shows next on the cell pressed last.
  if (cell >= 0) game.boardCursor.cell = cell;
  // An empty cell or a press beside the board leaves the latch clear: dragging onto a block
  // presses it.
  if (cell < 0 || game.board.cells[cell].colour == 0) return;
  game.clickLatch = true;
  recordBoardPress(pressBoardCell(game.board, game.puzzle, cell));
}

void undoLastRemoval() {
  pressUndo(game.board, game.puzzle);
  recordUndoPress();
}

// U, Backspace and Ctrl+Z, each once per press: the Undo button's keys.
bool takeUndoKey() {
  const bool control = isKeyDown(Key::LeftControl) || isKeyDown(Key::RightControl);
  const bool u = takeKeyPress(Key::A + ('U' - 'A'));
  const bool backspace = takeKeyPress(Key::Backspace);
  const bool z = takeKeyPress(Key::Z);
  return u || backspace || (z && control);
}

}  // namespace

FocusList playFocus() {
  if (game.optionsOpen) return optionsPanelFocus();
  if (game.confirmQuit) return confirmDialogFocus();
  if (game.puzzle.levelOver) return {};  // Enter or Space continues; the board is not in play
  // The board first: the arrows move its cursor over the cells, Tab reaches the buttons.
  static const FocusItem kBoard =
      gridFocus({kBoardLeft, kBoardTop, kBoardRight, kBoardBottom}, 10, 10, &game.boardCursor.cell);
  static const FocusItem kItems[] = {kBoard, framedFocus(kUndoButton), framedFocus(kOptionsTab)};
  static const FocusItem kNoUndo[] = {kBoard, framedFocus(kOptionsTab)};
  return game.puzzle.undoAvailable ? focusList(kItems) : focusList(kNoUndo);
}

void drawPlayScreen() {
  blitSprite(sheet::kOptionsTab, 980, 5);
  drawBoardFrame();
  drawSelection();
  drawBlocks();
  blitSprite(sheet::kBottomPanel, 20, 670);
  drawScore();
  drawNeeded();
  drawLevelColumn();
  if (game.puzzle.undoAvailable) blitSprite(sheet::kUndoButton, 800, 679);
}

void advancePlayScreen() {
  // The shrinking blocks take their step; once the last vanishes the board settles.
  advanceRemoval(game.board, game.puzzle, game.frameDelta);
  updateRemainSound(game.puzzle);
  // No level end is detected while the options panel is open.
  if (!game.optionsOpen) checkLevelEnd(game.board, game.puzzle);
}

void drawPlayOverlays() {
  if (game.puzzle.levelOver) drawLevelEndPanel();
  if (game.optionsOpen) drawOptionsPanel();
  if (game.confirmQuit) drawConfirmDialog();
}

void playInput(int x, int y) {
  if (game.puzzle.levelOver && game.puzzle.gameOver && game.puzzle.nameEntryActive) {
    editPlayerName();
    if (game.screenState != Playing) return;  // the name was entered
  }
  // A fresh press of Escape opens the options panel; over the panel it resumes and over the
  // quit question it answers No, both handled by those dialogs.
  if (!game.optionsOpen && !game.confirmQuit && takeKeyPress(Key::Escape)) game.optionsOpen = true;
  if (game.optionsOpen) {
    optionsPanelInput(x, y);
    return;
  }
  if (game.confirmQuit) {
    confirmDialogInput(x, y);
    return;
  }
  // Enter or Space continues from a level-end or game-over panel as a click does.
  if (game.puzzle.levelOver && !game.puzzle.nameEntryActive &&
      (takeKeyPress(Key::Enter) || takeKeyPress(Key::Space))) {
    continueAfterLevelEnd();
    return;
  }
  // The Undo keys; the name entry types U and Backspace, and no undo is left once a level ends.
  if (!game.puzzle.levelOver && takeUndoKey()) {
    if (game.puzzle.undoAvailable) undoLastRemoval();
    return;
  }
  if (!isPressed()) return;
  if (kUndoButton.contains(x, y) && game.puzzle.undoAvailable) {
    undoLastRemoval();
    game.clickLatch = true;
  } else if (game.puzzle.levelOver) {
    continueAfterLevelEnd();
  } else if (kOptionsTab.contains(x, y)) {
    game.optionsOpen = true;  // the tab takes no latch
  } else {
    pressOnBoard(x, y);
  }
}
