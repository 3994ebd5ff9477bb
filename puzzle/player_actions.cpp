#include "puzzle/player_actions.h"

#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"

namespace {

// Long enough for a group that has just begun to vanish to be gone in one frame.
constexpr uint32_t kVanishFrame = 1000;

}  // namespace

BoardPress pressBoardCell(Board& board, PuzzleState& state, int index) {
  if (!isCellInBoard(board, index) || board.cells[index].colour == 0) return BoardPress::Ignored;
  if (!hasMatchingNeighbour(board, index)) {
    playRuleSound(state, RuleSound::BadClick);
    clearMarks(board);
    return BoardPress::LoneBlock;
  }
  const bool removes = board.cells[index].marked && !state.removing;
  clickBlock(board, state, index);
  if (removes) return BoardPress::RemovalStarted;
  state.markingCell = index;
  return BoardPress::Marked;
}

bool pressUndo(Board& board, PuzzleState& state) {
  if (!state.undoAvailable) return false;
  undoLastRemoval(board, state);
  clearMarks(board);
  return true;
}

void finishRemovalNow(Board& board, PuzzleState& state) {
  // One frame suffices; the guard only keeps a damaged state from looping.
  for (int frame = 0; frame < 4 && (state.removing || state.settlePending); ++frame)
    advanceRemoval(board, state, kVanishFrame);
}

void judgeLevel(const Board& board, PuzzleState& state) {
  updateRemainSound(state);
  checkLevelEnd(board, state);
}
