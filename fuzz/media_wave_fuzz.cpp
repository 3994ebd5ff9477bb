// Parses arbitrary bytes as a RIFF WAVE file.
#include <cstdint>

#include "media/sound/wave_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PcmData pcm;
  if (parseWave(data, size, pcm)) {
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate < 1 || pcm.samples.size() * 2 > size ||
        pcm.samples.size() % pcm.channels != 0) {
      __builtin_trap();
    }
  }
  return 0;
}
