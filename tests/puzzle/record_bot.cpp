/*
 * Plays whole games the way a player would, pressing cells through the play screen's actions and
 * writing each level and action into a GameRecord. After each press it runs 16 ms frames with the
 * screen's per-frame checks. The helpers pick the cells to press and test, on copies of the board
 * and state, whether a removal would end the level.
 */
#include "tests/puzzle/record_bot.h"

#include <memory>

#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"
#include "tests/puzzle/largest_group.h"

namespace {

// Frames of play until the removal has settled, each ending with the play screen's checks.
void runFrames(Board& board, PuzzleState& state) {
  // Runs at least one frame, so the level-end check happens even when no removal is running.
  do {
    advanceRemoval(board, state, 16);
    updateRemainSound(state);
    checkLevelEnd(board, state);
  } while (state.removing || state.settlePending);
}

// The first selectable cell outside the selection, or -1.
int unmarkedSelectableCell(const Board& board) {
  for (int i = 0; i < board.cellCount; ++i)
    if (!board.cells[i].marked && hasMatchingNeighbour(board, i)) return i;
  return -1;
}

int lastMarkedCell(const Board& board) {
  for (int i = board.cellCount - 1; i >= 0; --i)
    if (board.cells[i].marked) return i;
  return -1;
}

// Whether removing the selection would end the level, tried on copies.
bool removalEndsLevel(const Board& board, const PuzzleState& state) {
  // The copies are finished at once, which leaves the real board and state untouched.
  auto scratch = std::make_unique<Board>(board);
  PuzzleState copy = state;
  removeMarkedGroup(*scratch, copy);
  finishRemovalNow(*scratch, copy);
  checkLevelEnd(*scratch, copy);
  return copy.levelOver;
}

}  // namespace

BotGameCounts playBotGame(int mode, uint32_t firstSeed, Board& board, PuzzleState& state,
                          GameRecord& record, const std::function<void()>& afterStep) {
  BotGameCounts counts;
  uint32_t seed = firstSeed;
  // Each level set-up takes the next seed, so firstSeed fixes the whole game.
  state.levelSeed = [&seed] { return seed++ * 2654435761u; };
  auto step = [&] {
    if (afterStep) afterStep();
  };
  startNewGame(state, mode);
  setupNewGame(board, state);
  beginGameRecord(record, mode);
  recordLevel(record, state.levelSeedUsed);
  runFrames(board, state);
  step();
  bool levelEndUndone = false, neededUndone = false;
  while (!state.gameOver) {
    if (state.levelOver) {
      continueToNextLevel(board, state);
      recordLevel(record, state.levelSeedUsed);
      levelEndUndone = neededUndone = false;
      runFrames(board, state);
      step();
      continue;
    }
    const int cell = largestGroupCell(board);
    pressBoardCell(board, state, cell);
    // On every fourth removal, starting with the second, another group is marked first and then
    // the chosen one again.
    if (counts.removals % 4 == 1) {
      const int other = unmarkedSelectableCell(board);
      if (other >= 0) {
        pressBoardCell(board, state, other);
        pressBoardCell(board, state, cell);
      }
    }
    // Removes by pressing the last marked cell, which may differ from the cell the marking started
    // from.
    const int second = lastMarkedCell(board);
    // Both are judged before the removal press changes the board and the counts.
    const bool endsLevel = removalEndsLevel(board, state);
    const bool belowNeeded = state.removedThisLevel < state.needed;
    pressBoardCell(board, state, second);
    recordRemoval(record, state.markingCell);
    ++counts.removals;
    if (second != state.markingCell) ++counts.otherCellRemovals;
    // Only the first level-ending removal of each level is undone; the retry after it goes
    // through.
    if (endsLevel && !levelEndUndone) {
      advanceRemoval(board, state, 16);  // a frame of the vanishing, then the Undo button
      pressUndo(board, state);
      recordUndo(record);
      levelEndUndone = true;
      ++counts.levelEndingUndos;
      runFrames(board, state);
      step();
      continue;
    }
    runFrames(board, state);
    step();
    // Undoes the removal that first reaches the needed count, once per level and only while the
    // level goes on.
    if (belowNeeded && state.removedThisLevel >= state.needed && !neededUndone &&
        !state.levelOver) {
      pressUndo(board, state);
      recordUndo(record);
      neededUndone = true;
      ++counts.neededUndos;
      runFrames(board, state);
      step();
    }
  }
  // The generator holds a reference to the local seed, which ends with this call.
  state.levelSeed = nullptr;
  return counts;
}
