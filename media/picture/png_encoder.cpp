/*
 * Encodes a BGRA frame as RGB PNG bytes in memory: bgraToRgbTopDown gives top-down RGB rows,
 * libpng reports the needed size, and the picture is written into a buffer of that size.
 */
#include <png.h>

#include "media/picture/image_encoders.h"

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp) {
  // An empty result means failure, here and on either libpng error below.
  if (width < 1 || height < 1 || bgra == nullptr) return {};
  std::vector<uint8_t> rgb = bgraToRgbTopDown(width, height, bgra, stride, bottomUp);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    return {};
  }
  // Trimmed to the byte count the write reports back in size.
  out.resize(size);
  return out;
}
