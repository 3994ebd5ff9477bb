/*
 * Deals a level's colours in pairs drawn from a generator, and seeds that generator for each
 * level.
 */
#include "puzzle/board_fill.h"

#include <ctime>

void fillBoardWith(Board& board, int colourCount, RuntimeRandom& random) {
  if (colourCount < 1) colourCount = 1;
  for (int i = 0; i < board.cellCount; ++i) {
    BoardCell& cell = board.cells[i];
    cell.colour = 0;
    cell.marked = false;
    cell.alpha = 1.0f;
    cell.zoom = 1.0f;
  }
  // remaining counts the empty cells; each placement takes the empty cell of rank random.next() %
  // remaining, so a cell that is already filled is never chosen again.
  int remaining = board.cellCount;
  int toPlace = board.cellCount;
  while (toPlace > 0) {
    toPlace -= 2;
    const int colour = 1 + random.next() % colourCount;
    for (int twice = 0; twice < 2 && remaining > 0; ++twice) {
      // The k-th empty cell in index order, counting from 0, gets the colour.
      int k = random.next() % remaining;
      for (int i = 0; i < board.cellCount; ++i) {
        if (board.cells[i].colour != 0) continue;
        if (k == 0) {
          board.cells[i].colour = colour;
          break;
        }
        --k;
      }
      --remaining;
    }
  }
}

void fillBoard(Board& board, PuzzleState& state) {
  // The seed is stored in levelSeedUsed before seeding, so the seed of the dealt board can be read
  // afterwards.
  const uint32_t seed =
      state.levelSeed ? state.levelSeed() : static_cast<uint32_t>(std::time(nullptr));
  state.levelSeedUsed = seed;
  state.random.seed(seed);
  fillBoardWith(board, state.colourCount, state.random);
}
