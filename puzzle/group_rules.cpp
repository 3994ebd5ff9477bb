/*
 * Carries out the group rules of play on a Board and its PuzzleState. A press marks the
 * same-coloured group around a block by repeated forward sweeps. A second press on the marked
 * group scores it, saves the colours for undo and sets its cells shrinking. Each frame then
 * shrinks those cells and empties any whose zoom drops below zero. Once per frame the board
 * settles: blocks fall, marks clear and empty columns close up. The removing and settlePending
 * flags link these steps, and undo resets both.
 */
#include "puzzle/group_rules.h"

#include "puzzle/level_rules.h"

void clickBlock(Board& board, PuzzleState& state, int index) {
  if (!hasMatchingNeighbour(board, index)) return;
  // While a removal is still shrinking, a press on a marked cell takes the else branch and marks
  // its group afresh instead of starting a second removal.
  if (board.cells[index].marked && !state.removing) {
    removeMarkedGroup(board, state);
  } else {
    playRuleSound(state, RuleSound::GroupSelect);
    markGroup(board, state, index);
  }
}

namespace {

// One sweep of the marking; returns whether any rule fired.
bool sweepMarks(Board& board) {
  BoardCell* cells = board.cells;
  const int width = board.columns;
  const int lastRowStart = board.cellCount - width;
  bool fired = false;
  auto same = [&](int x, int y) { return cells[y].colour == cells[x].colour; };
  // Marks `target` (counting a cell that was marked already) when the condition holds.
  auto mark = [&](bool condition, int target) {
    if (!condition) return;
    cells[target].marked = true;
    fired = true;
  };
  // Cells are visited in index order, so a mark just set on x + 1 or x + width is seen again when
  // the loop reaches that cell.
  for (int x = 0; x < board.cellCount; ++x) {
    const bool lastColumn = x % width == width - 1;
    const bool bottomRow = x >= lastRowStart;
    // The branches pick which neighbours are looked at: inner cells right and down, the last
    // column only down, the bottom row right and up, the bottom-right cell up and left.
    if (!lastColumn && !bottomRow) {
      if (cells[x].marked) {
        mark(same(x, x + 1), x + 1);
        mark(same(x, x + width), x + width);
      }
      mark(same(x, x + 1) && cells[x + 1].marked, x);
      mark(same(x, x + width) && cells[x + width].marked, x);
    } else if (lastColumn && !bottomRow) {
      if (cells[x].marked) mark(same(x, x + width), x + width);
      mark(same(x, x + width) && cells[x + width].marked, x);
    } else if (!lastColumn && bottomRow) {
      if (cells[x].marked) {
        mark(same(x, x + 1), x + 1);
        if (x - width >= 0) mark(same(x, x - width), x - width);
      }
      mark(same(x, x + 1) && cells[x + 1].marked, x);
      if (x - width >= 0) mark(same(x, x - width) && cells[x - width].marked, x);
    } else {
      if (cells[x].marked) {
        if (x - width >= 0) mark(same(x, x - width), x - width);
        if (x - 1 >= 0) mark(same(x, x - 1), x - 1);
      }
      if (x - width >= 0) mark(same(x, x - width) && cells[x - width].marked, x);
      if (x - 1 >= 0) mark(same(x, x - 1) && cells[x - 1].marked, x);
    }
  }
  return fired;
}

}  // namespace

void markGroup(Board& board, PuzzleState& state, int index) {
  if (!isCellInBoard(board, index)) return;
  clearMarks(board);
  board.cells[index].marked = true;
  bool fired = false;
  // The sweep is called before the ||, so it runs on every pass; the other order would
  // short-circuit and skip every sweep after the first that fired. There is no early stop, since a
  // sweep over an already marked group still fires.
  for (int sweep = 0; sweep < 2 * board.columns; ++sweep) fired = sweepMarks(board) || fired;
  if (!fired) playRuleSound(state, RuleSound::BadClick);
}

void removeMarkedGroup(Board& board, PuzzleState& state) {
  playRuleSound(state, RuleSound::GroupClear);
  state.removing = true;
  // The whole capacity is saved before any cell changes, so undo can restore it after the group
  // has vanished and the board has settled.
  for (int i = 0; i < kBoardCapacity; ++i) board.undoColours[i] = board.cells[i].colour;
  state.undoAvailable = true;
  int n = 0;
  for (int i = 0; i < board.cellCount; ++i) {
    if (!board.cells[i].marked) continue;
    // A zoom below 1 is what advanceRemovalCell treats as shrinking; the colour stays until the
    // zoom passes below 0.
    board.cells[i].zoom = 0.9f;
    ++n;
  }
  const int32_t gain = scoreRemoval(state, n);
  state.score += static_cast<uint32_t>(gain);
  state.removedThisLevel += n;
  state.lastGain = gain;
  state.lastRemoved = n;
}

void advanceRemovalCell(Board& board, PuzzleState& state, int index, uint32_t frameDelta) {
  if (!isCellInBoard(board, index)) return;
  BoardCell& cell = board.cells[index];
  if (cell.colour == 0 || !(cell.zoom < 1.0f)) return;
  // With frameDelta 16 a cell loses 0.112 a frame and, from 0.9, drops below 0 on the ninth frame;
  // with frameDelta 1000 it vanishes at once.
  cell.zoom = static_cast<float>(cell.zoom - static_cast<double>(frameDelta) * 0.007);
  if (cell.zoom < 0.0f) {
    cell.colour = 0;
    // Zoom returns to 1 so the emptied cell no longer counts as shrinking; removing clears when
    // any cell vanishes, and the settling waits for finishRemovalFrame.
    cell.zoom = 1.0f;
    state.settlePending = true;
    state.removing = false;
  }
}

void finishRemovalFrame(Board& board, PuzzleState& state) {
  if (!state.settlePending) return;
  settleBoard(board, state);
  state.settlePending = false;
}

void advanceRemoval(Board& board, PuzzleState& state, uint32_t frameDelta) {
  for (int i = 0; i < board.cellCount; ++i) advanceRemovalCell(board, state, i, frameDelta);
  finishRemovalFrame(board, state);
}

void settleBoard(Board& board, PuzzleState& state) {
  BoardCell* cells = board.cells;
  const int width = board.columns;
  auto at = [&](int r, int j) -> BoardCell& { return cells[r * width + j]; };

  // Rows are scanned downwards, so a block can fall through several gaps in one pass, but separate
  // gaps need more passes: a column [A, 0, B, 0] from the top becomes [0, A, 0, B], then [0, 0, A,
  // B].
  for (int pass = 0; pass < width; ++pass) {
    for (int r = 1; r < board.rows; ++r) {
      for (int j = 0; j < width; ++j) {
        if (at(r, j).colour != 0) continue;
        at(r, j).colour = at(r - 1, j).colour;
        at(r - 1, j).colour = 0;
      }
    }
  }

  // Marks belong to cells, not colours, so after the fall they would sit on whichever blocks moved
  // in.
  clearMarks(board);

  const int bottom = board.rows - 1;
  bool shifted = false;
  for (int pass = 0; pass < width; ++pass) {
    for (int j = width - 1; j >= 1; --j) {
      // An empty bottom cell is taken as an empty column, which relies on the fall above having
      // brought each column's blocks to the bottom row.
      if (at(bottom, j).colour != 0) continue;
      if (!shifted && at(bottom, j - 1).colour != 0) {
        playRuleSound(state, RuleSound::ShiftTiles);
        shifted = true;
      }
      // Every column left of j moves one step right; e.g. bottom row [A, 0, B] becomes [0, A, B]
      // and the shift sound plays.
      for (int k = j - 1; k >= 0; --k) {
        for (int r = 0; r < board.rows; ++r) {
          at(r, k + 1).colour = at(r, k).colour;
          at(r, k).colour = 0;
        }
      }
    }
  }
}

bool checkForMoves(const Board& board, PuzzleState& state) {
  const BoardCell* cells = board.cells;
  const int width = board.columns;
  bool noMoves = true;
  for (int r = 0; r < board.rows && noMoves; ++r) {
    for (int j = 0; j + 1 < width; ++j) {
      const int i = r * width + j;
      if (cells[i].colour != 0 && cells[i].colour == cells[i + 1].colour) {
        noMoves = false;
        break;
      }
    }
  }
  for (int r = 0; r + 1 < board.rows && noMoves; ++r) {
    for (int j = 0; j < width; ++j) {
      const int i = r * width + j;
      if (cells[i].colour != 0 && cells[i].colour == cells[i + width].colour) {
        noMoves = false;
        break;
      }
    }
  }
  if (noMoves) state.blocksLeft = countBlocks(board);
  return noMoves;
}

void undoLastRemoval(Board& board, PuzzleState& state) {
  if (!state.undoAvailable) return;
  for (int i = 0; i < kBoardCapacity; ++i) {
    board.cells[i].colour = board.undoColours[i];
    // A removal still shrinking is cancelled rather than left to empty the restored cells.
    board.cells[i].zoom = 1.0f;
  }
  state.removing = false;
  state.settlePending = false;
  state.removedThisLevel -= state.lastRemoved;
  state.score -= static_cast<uint32_t>(state.lastGain);
  state.undoAvailable = false;
}
