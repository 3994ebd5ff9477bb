#pragma once

// The bytes of every file the sound generator writes, with the fixed encoder settings and
// stream serial numbers that make them the same on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiogen {

// The effect numbered `index` in effects(), as an Ogg Vorbis file.
std::vector<uint8_t> encodeEffectFile(size_t index);

// The music loops as Ogg Vorbis files: "theme.ogg" and "theme2.ogg".
std::vector<uint8_t> encodeTitleThemeFile();
std::vector<uint8_t> encodePlayThemeFile();

}  // namespace audiogen
