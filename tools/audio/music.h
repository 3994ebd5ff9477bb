#pragma once

// The two music loops. Each is a whole number of bars long and loops without a seam: notes and
// echoes that ring past the end continue at the beginning.

#include "tools/audio/dsp.h"

namespace audiogen {

// The title theme: calm and catchy, F major, 100 beats a minute, 32 bars (76.8 s).
StereoBuffer renderTitleTheme();

// The play theme: lively, G major, 140 beats a minute, 36 bars (61.7 s).
StereoBuffer renderPlayTheme();

}  // namespace audiogen
