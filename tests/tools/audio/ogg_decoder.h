#pragma once

// Decodes a whole Ogg Vorbis file with vorbisfile, for checking what the generator wrote.

#include <cstdint>
#include <string>
#include <vector>

struct DecodedAudio {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  std::vector<std::vector<float>> samples;  // one vector per channel
  size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

DecodedAudio decodeOgg(const std::vector<uint8_t>& bytes);

// Reads a file whole; empty when it cannot be read.
std::vector<uint8_t> readFileBytes(const std::string& path);
