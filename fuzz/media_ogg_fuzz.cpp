// Decodes arbitrary bytes as Ogg Vorbis, whole and as a stream with a rewind.
#include <cstdint>
#include <vector>

#include "media/sound/ogg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PcmData pcm;
  if (decodeOggVorbis(data, size, pcm)) {
    // A decode that succeeds must give mono or stereo, with a sample count that is a multiple of
    // the channel count.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.samples.size() % pcm.channels != 0) {
      __builtin_trap();
    }
  }
  OggMemoryDecoder decoder;
  if (decoder.open(data, size)) {
    std::vector<char> buffer(16384);
    for (int pass = 0; pass < 2; ++pass) {
      for (int reads = 0; reads < 64; ++reads) {
        const long got = decoder.read(buffer.data(), static_cast<int>(buffer.size()));
        if (got > static_cast<long>(buffer.size())) __builtin_trap();
        // Zero ends a pass. OV_HOLE marks a gap in the data, so reading goes on past it; any other
        // negative value is an error.
        if (got == 0 || (got < 0 && got != OV_HOLE)) break;
      }
      // Rewinding after each pass makes the second pass exercise reading after a rewind.
      decoder.rewind();
    }
  }
  return 0;
}
