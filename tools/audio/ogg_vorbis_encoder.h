#pragma once

// Encodes a stereo buffer as an Ogg Vorbis file in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/audio/dsp.h"

namespace audiogen {

// quality: the encoder's variable-bitrate quality, -0.1 (smallest) to 1.0 (best).
// serial: the Ogg stream's serial number; fixing it keeps the output byte-identical from run
// to run. Samples are clamped to -1..1 first. Returns an empty vector if the encoder refuses
// the settings.
std::vector<uint8_t> encodeOggVorbis(const StereoBuffer& pcm, float quality, int serial,
                                     const std::string& title);

}  // namespace audiogen
