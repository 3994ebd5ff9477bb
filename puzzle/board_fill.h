#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// Fills the cells in use with random pairs of colours 1..colourCount drawn from `random`:
// each pair picks a colour, then two of the still empty cells. Every colour thus occurs an even
// number of times (possibly not at all). Marks are cleared and zoom reset to 1.0.
void fillBoardWith(Board& board, int colourCount, RuntimeRandom& random);

// The level filling: seeds state.random from state.levelSeed (the calendar time in whole seconds
// when none is set) and fills the board with state.colourCount colours.
void fillBoard(Board& board, PuzzleState& state);
