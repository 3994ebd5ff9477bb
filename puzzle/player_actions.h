#pragma once

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// The player's actions on a level in play, as the play screen takes them and as a recorded game
// is replayed: both go through these steps, so the rules have one home.

// What a press on a board cell did.
enum class BoardPress {
  Ignored,         // outside the board or an empty cell
  LoneBlock,       // a block without a neighbour of its colour: bad-click sound, selection dropped
  Marked,          // a group was marked from the cell (state.markingCell is that cell)
  RemovalStarted,  // the marked group began to vanish and was scored
};

// A press on cell `index` while the level is in play.
BoardPress pressBoardCell(Board& board, PuzzleState& state, int index);

// The Undo button: puts back the last removal and drops the selection. Returns false, changing
// nothing, when no undo is available.
bool pressUndo(Board& board, PuzzleState& state);

// Runs removal frames until the removed blocks have vanished and the board has settled.
void finishRemovalNow(Board& board, PuzzleState& state);

// What every frame of play checks after the board moved: the "Needed" count's sound, then
// whether a move is left (the level end).
void judgeLevel(const Board& board, PuzzleState& state);
