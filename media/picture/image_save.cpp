/*
 * Encodes a bottom-up BGRA frame in memory with the chosen encoder, then writes the encoded bytes
 * to a file; an unknown format, an encoder failure, or a write or close error gives false.
 */
#include "media/picture/image_save.h"

#include <cstdio>
#include <vector>

#include "media/picture/image_encoders.h"
#include "media/picture/tga_writer.h"

bool saveBgraPicture(const char* path, int format, int width, int height,
                     const uint8_t* bgraBottomUp) {
  if (path == nullptr || bgraBottomUp == nullptr || width < 1 || height < 1) return false;
  // Rows are packed tightly, so a 640-wide frame has a 2560-byte stride.
  const int stride = width * 4;
  std::vector<uint8_t> file;
  switch (format) {
    case 0:
      file = encodeBmp(width, height, bgraBottomUp, stride, true);
      break;
    case 1:
      file = encodeJpeg(width, height, bgraBottomUp, stride, true, 90);
      break;
    case 2:
      file = encodeTga(width, height, bgraBottomUp, stride, true);
      break;
    case 3:
      file = encodePng(width, height, bgraBottomUp, stride, true);
      break;
    default:
      return false;
  }
  if (file.empty()) return false;
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // A failed close, which may still have buffered bytes to flush, also fails the save.
  ok = std::fclose(out) == 0 && ok;
  return ok;
}
