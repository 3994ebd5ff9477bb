#pragma once

#include <memory>

#include "puzzle/board.h"
#include "puzzle/group_rules.h"
#include "puzzle/puzzle_state.h"

// The test players' choice of move: the first cell of the largest group the marking selects (the
// first such group in index order on a tie), or -1 when no move is left. Works on a copy: the
// board is left as it is.
inline int largestGroupCell(const Board& board) {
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
