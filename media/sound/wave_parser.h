#pragma once

#include <cstddef>
#include <cstdint>

#include "media/sound/pcm_data.h"

// Reads a RIFF WAVE file held in memory: the format is the body of the first "fmt " chunk and the
// sound is the body of the first "data" chunk, both found by scanning the bytes after the RIFF
// header. Only 16-bit PCM with one or two channels is accepted. A data chunk whose stated size runs
// past the end of the file is cut to the bytes present. Returns false for anything else,
// including a file without a data chunk.
bool parseWave(const uint8_t* bytes, size_t size, PcmData& out);
