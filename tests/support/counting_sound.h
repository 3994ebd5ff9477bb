#pragma once

#include "media/sound/sound.h"

// An effect that only counts how often the game plays and stops it. Put in place of one of the
// game's effects with countPlays(game.bloopSound); the game releases it at shutdown as its own.
class CountingSound : public Sound {
 public:
  void playSample() override { ++plays; }
  void stopSample() override { ++stops; }

  int plays = 0;
  int stops = 0;
};

inline CountingSound* countPlays(Sound*& effect) {
  delete effect;
  auto* counting = new CountingSound();
  effect = counting;
  return counting;
}
