#pragma once

// The game's sound effects, each rendered from a short recipe of tones and noise bursts.

#include <vector>

#include "tools/audio/dsp.h"

namespace audiogen {

struct Effect {
  const char* fileName;  // as the game loads it from its data folder
  StereoBuffer (*render)();
};

// All thirteen effects, in the order the game loads them.
const std::vector<Effect>& effects();

}  // namespace audiogen
