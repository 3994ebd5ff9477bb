#pragma once

#include <cstdint>
#include <functional>

#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"

// A player for record tests and figures: it plays whole games through the play screen's steps
// with frames of 16 ms, keeping the game's record as the game does, and it takes the turns a
// record must follow: it sometimes marks another group first, removes by pressing a different
// marked cell than the one it marked from, undoes each level's first level-ending removal
// while it still vanishes, and undoes the removal that first meets the level's "Needed" count.
struct BotGameCounts {
  int removals = 0;
  int levelEndingUndos = 0;   // undos pressed before a level-ending removal was judged
  int neededUndos = 0;        // undos of a removal that met the "Needed" count
  int otherCellRemovals = 0;  // removals pressed on a marked cell other than the marking one
};

// Plays a game in `mode` to its end, levels seeded from `firstSeed` on. After each recorded
// action or level, `afterStep` (if set) sees the game as it stands.
BotGameCounts playBotGame(int mode, uint32_t firstSeed, Board& board, PuzzleState& state,
                          GameRecord& record, const std::function<void()>& afterStep = {});
