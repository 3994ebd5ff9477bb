#pragma once

#include <cstdint>
#include <vector>

// Decoded sound: interleaved signed 16-bit samples with their channel count (1 or 2) and rate.
struct PcmData {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;

  size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The largest rate accepted from a file; anything above is taken as damage.
inline constexpr int kMaxSourceRate = 384000;

// Effects are decoded whole into memory; a file that decodes to more than this is refused rather
// than allowed to exhaust memory (about 25 minutes of stereo at 44100 Hz).
inline constexpr size_t kMaxDecodedBytes = size_t{256} << 20;
