/*
 * Loads a whole TGA file into a TgaImage and accepts only type 2 with 32 bits per pixel and a body
 * of exactly width * height * 4 bytes after the 18-byte header; anything else leaves ok false. at
 * maps top-left coordinates onto the stored row order.
 */
#include "tests/media/window/tga_reader.h"

#include <fstream>
#include <iterator>

const uint8_t* TgaImage::at(int x, int y) const {
  // A bottom-up file stores the top row last: in a 768-high image, y = 0 reads row 767.
  int row = topDown ? y : height - 1 - y;
  return bgra.data() + (static_cast<size_t>(row) * width + x) * 4;
}

TgaImage readTga(const std::string& path) {
  TgaImage image;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 18 || file[2] != 2 || file[16] != 32) return image;
  // The header fields are little-endian 16-bit values.
  image.width = file[12] | (file[13] << 8);
  image.height = file[14] | (file[15] << 8);
  image.topDown = (file[17] & 0x20) != 0;
  size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
  if (file.size() != 18 + bytes) return image;
  image.bgra.assign(file.begin() + 18, file.end());
  image.ok = true;
  return image;
}
