#include "media/picture/image_save.h"

#include <cstdio>

#include "media/picture/tga_writer.h"

bool saveBgraPicture(const char* path, int format, int width, int height,
                     const uint8_t* bgraBottomUp) {
  if (format != 2) return false;  // the other codecs arrive with the picture layer
  std::vector<uint8_t> file = encodeTga(width, height, bgraBottomUp, width * 4, true);
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  ok = std::fclose(out) == 0 && ok;
  return ok;
}
