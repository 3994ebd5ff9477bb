#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// The operations that change the board during play. The play screen calls clickBlock for a
// press on a selectable block, advanceRemoval once per frame and undoLastRemoval for the Undo
// button; the rest are their steps, public so that they can be driven one by one.

// A press on cell `index`. Only a block with a matching neighbour is acted on (anything else is
// ignored): a press on the marked group while no removal runs starts its removal; any other
// press plays the select sound and marks the block's group, replacing the old selection.
void clickBlock(Board& board, PuzzleState& state, int index);

// Marks the group of cell `index` by twenty sweeps over the board. A sweep carries a mark any
// distance rightwards and downwards but only one cell leftwards or upwards, so a long chain
// that doubles back is only partly marked. Plays the bad-click sound when no rule fired.
void markGroup(Board& board, PuzzleState& state, int index);

// Starts the removal of the marked cells: keeps the undo colours, sets the cells shrinking and
// scores the removal at once.
void removeMarkedGroup(Board& board, PuzzleState& state);

// One frame's shrinking step of cell `index` (the play screen runs it right after drawing the
// block): a shrinking block loses frameDelta * 0.007 of zoom and vanishes below 0.
void advanceRemovalCell(Board& board, PuzzleState& state, int index, uint32_t frameDelta);

// After the last cell of a frame: settles the board if a block vanished.
void finishRemovalFrame(Board& board, PuzzleState& state);

// The whole frame at once: every block's step in index order, then finishRemovalFrame.
void advanceRemoval(Board& board, PuzzleState& state, uint32_t frameDelta);

// Blocks fall into the gaps below them, all marks are cleared and empty columns close up to the
// right. Plays the shift sound once when a block moved sideways.
void settleBoard(Board& board, PuzzleState& state);

// True when no two orthogonally adjacent blocks share a colour; then also sets blocksLeft.
bool checkForMoves(const Board& board, PuzzleState& state);

// Puts back the board, score and count of before the last removal, once. Pressed while that
// removal is still shrinking, it cancels the shrinking: every block is back at full size and no
// removal runs. Marks are left to the caller. Does nothing when no undo is available.
void undoLastRemoval(Board& board, PuzzleState& state);
