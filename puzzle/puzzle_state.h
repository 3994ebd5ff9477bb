#pragma once

#include <cstdint>
#include <functional>

#include "puzzle/rule_sound.h"
#include "puzzle/runtime_random.h"

// The numbers of a game in progress: mode, level, score and the counters of the current level.
// The game context holds one of these beside the Board; the rule operations take both.
struct PuzzleState {
  int32_t gameMode = 1;               // 1, 2 or 3
  int32_t level = 1;                  // current level, from 1
  int32_t colourCount = 3;            // colours on the current level, 3..6
  uint32_t score = 0;                 // the game's score
  int32_t levelStartScore = 0;        // score when the current level began (bonus included)
  int32_t levelBonus = 0;             // bonus of a cleared level, added at the next level's set-up
  int32_t needed = 0;                 // blocks to remove on this level
  int32_t removedThisLevel = 0;       // blocks removed on this level so far
  int32_t lastGain = 0;               // points of the last removal, for undo
  int32_t lastRemoved = 0;            // blocks of the last removal, for undo
  int32_t blocksLeft = 0;             // blocks on the board when no move is left
  bool undoAvailable = false;         // the last removal can be undone
  bool removing = false;              // removed blocks are still shrinking
  bool settlePending = false;         // blocks vanished this frame
  bool levelOver = false;             // no move is left
  bool gameOver = false;              // the level ended with more blocks than allowed
  bool remainSoundPlayed = false;     // the "none still needed" sound has played on this level
  bool nameEntryActive = false;       // the high-score name entry shows
  bool gameOverMusicPending = false;  // the high-score screen restarts the title music
  uint32_t levelSeedUsed = 0;         // the seed the current level's filling was seeded with
  int32_t markingCell = -1;           // the cell whose press marked the current selection

  // Plays the sounds the rules ask for; empty means silent.
  RuleSoundListener playSound;
  // Gives the seed of each new level's filling; empty means the calendar time in whole seconds.
  std::function<uint32_t()> levelSeed;
  // The generator that fills the levels.
  RuntimeRandom random;
};

// Asks the listener, if any, for a sound.
inline void playRuleSound(const PuzzleState& state, RuleSound sound) {
  if (state.playSound) state.playSound(sound);
}
