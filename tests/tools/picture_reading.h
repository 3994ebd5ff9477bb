#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Minimal readers for the generated picture files, top row first.
struct TestPicture {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
  std::vector<uint8_t> pixels;

  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * channels];
  }
};

std::vector<uint8_t> readBytes(const std::string& path);
// Uncompressed true-colour TGA, 24 or 32 bits, either row order. Empty on a bad file.
TestPicture decodeTga(const std::vector<uint8_t>& bytes);
// Any baseline JPEG. Empty on a bad file.
TestPicture decodeJpeg(const std::vector<uint8_t>& bytes);
