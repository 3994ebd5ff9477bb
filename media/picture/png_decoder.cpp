/*
 * Decodes PNG bytes held in memory into an RGBA DecodedImage through libpng's simplified API: the
 * header is read, the size is checked, then the pixels are read into the buffer allocateImage
 * sizes.
 */
#include <png.h>

#include "media/picture/picture_codecs.h"

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    png_image_free(&image);
    return false;
  }
  // The header alone is read so far: refuse lying sizes before the pixels are allocated.
  if (!pictureSizeAcceptable(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  // Whether the file carries alpha is noted before the format is overwritten with RGBA, which
  // every decoded pixel then follows.
  const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  allocateImage(out, static_cast<int>(image.width), static_cast<int>(image.height), hasAlpha);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  return true;
}
