#include "media/picture/tga_writer.h"

#include <cstring>

std::vector<uint8_t> encodeTga(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp) {
  std::vector<uint8_t> file(18 + static_cast<size_t>(width) * height * 4);
  uint8_t* header = file.data();
  header[2] = 2;  // uncompressed true colour
  header[12] = static_cast<uint8_t>(width & 0xFF);
  header[13] = static_cast<uint8_t>(width >> 8);
  header[14] = static_cast<uint8_t>(height & 0xFF);
  header[15] = static_cast<uint8_t>(height >> 8);
  header[16] = 32;
  // 8 bits of alpha; bit 5 set means the first row stored is the top row.
  header[17] = static_cast<uint8_t>(8 | (bottomUp ? 0 : 0x20));
  for (int row = 0; row < height; ++row) {
    std::memcpy(file.data() + 18 + static_cast<size_t>(row) * width * 4,
                bgra + static_cast<size_t>(row) * stride, static_cast<size_t>(width) * 4);
  }
  return file;
}
