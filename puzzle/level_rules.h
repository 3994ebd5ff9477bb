#pragma once

#include <cstdint>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// The numbers of the game: new game, level set-up, scoring and the end of a level.

// The values a new game in `mode` (1..3) starts from.
void startNewGame(PuzzleState& state, int mode);

// The set-up of the NewGame screen state: board geometry, empty board, first level.
void setupNewGame(Board& board, PuzzleState& state);

// Begins a level: adds the bonus of the level before to the score, picks the colours and the
// blocks to remove for the level, and fills the board.
void setupLevel(Board& board, PuzzleState& state);

// Colours on `level`: 3 on levels 1..3, 4 on 4..6, 5 on 7..9, 6 from level 10 on.
int32_t colourCountForLevel(int32_t level);

// Blocks to remove on a level of `mode` with `colourCount` colours on a board of `cellCount`
// cells; the level lets cellCount minus this many blocks remain.
int32_t neededForLevel(int32_t mode, int32_t level, int32_t colourCount, int32_t cellCount);

// Points for removing n blocks on the current level: (level + 1)^2 * colours * level * n^2,
// wrapping in 32 bits.
int32_t scoreRemoval(const PuzzleState& state, int32_t n);

// Blocks still to remove on this level, never below 0.
int32_t remainingToRemove(const PuzzleState& state);

// The play screen's check of the "Needed" count: the first time on a level that nothing more is
// needed, the remain sound plays. Returns whether it played.
bool updateRemainSound(PuzzleState& state);

// Run each frame while the level is not over: when no move is left the level ends, cleared
// (bonus computed, level advanced) if no more blocks remain than it allows, otherwise the game
// is over. Does nothing once levelOver is set.
void checkLevelEnd(const Board& board, PuzzleState& state);

// A press after a cleared level: the next level begins. Does nothing unless a level was cleared.
void continueToNextLevel(Board& board, PuzzleState& state);
