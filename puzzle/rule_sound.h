#pragma once

#include <functional>

// The sounds the rules ask for. The rules never talk to the sound layer themselves: the game
// sets a listener that plays the matching effect, and tests record what was asked for.
enum class RuleSound {
  GroupSelect,  // a group is marked
  GroupClear,   // a marked group is pressed again and its removal starts
  ShiftTiles,   // columns close up; a press continues after a level end
  BadClick,     // a block without a neighbour of its colour is pressed
  Remain,       // the blocks still needed first reach 0 on a level
  LevelUp,      // the level is cleared
  GameOver,     // the game is over
};

using RuleSoundListener = std::function<void(RuleSound)>;
