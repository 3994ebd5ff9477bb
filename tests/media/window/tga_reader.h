#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the uncompressed 32-bit TGA files the window writes, for checking screenshots.
struct TgaImage {
  int width = 0;
  int height = 0;
  bool topDown = false;
  std::vector<uint8_t> bgra;  // as stored
  bool ok = false;

  // The pixel at game coordinates (x, y), top-left origin: B, G, R, A.
  const uint8_t* at(int x, int y) const;
};

TgaImage readTga(const std::string& path);
