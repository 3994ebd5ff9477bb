/*
 * Builds small test pictures in memory. One shared gradient pattern feeds the TGA, BMP, JPEG and
 * opaque PNG makers through the project's encoders. The alpha PNG goes through libpng's simplified
 * write API instead, and the GIF through giflib with a callback that appends its output to a
 * vector. The other helpers make flat grey bands, a white quadrant, or a hand-assembled solid TGA.
 * Each function builds and returns its own vector, so they may be called in any order.
 */
#include "test_images.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/picture/image_encoders.h"
#include "media/picture/tga_writer.h"

std::vector<uint8_t> patternBgra(int width, int height) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &out[(static_cast<size_t>(y) * width + x) * 4];
      // The uint8_t casts wrap values modulo 256; for example, x=2, y=1 gives blue 83, green 57,
      // red 141 and alpha 135.
      p[0] = static_cast<uint8_t>(x * 40 + y * 3);    // blue
      p[1] = static_cast<uint8_t>(y * 50 + 7);        // green
      p[2] = static_cast<uint8_t>(200 - x * 30 + y);  // red
      p[3] = static_cast<uint8_t>(255 - x * 60);      // alpha
    }
  }
  return out;
}

std::vector<uint8_t> patternRgba(int width, int height, bool opaque) {
  std::vector<uint8_t> out = patternBgra(width, height);
  for (size_t i = 0; i < out.size(); i += 4) {
    // Swapping bytes 0 and 2 of each pixel turns BGRA into RGBA.
    std::swap(out[i], out[i + 2]);
    if (opaque) out[i + 3] = 255;
  }
  return out;
}

std::vector<uint8_t> tgaFile(int width, int height, bool bottomUp) {
  std::vector<uint8_t> bgra = patternBgra(width, height);
  if (!bottomUp) return encodeTga(width, height, bgra.data(), width * 4, false);
  // The writer keeps the input's row order: hand it the rows bottom-up.
  std::vector<uint8_t> flipped(bgra.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // Output row y takes source row height-1-y, so with height 3, row 0 receives the pattern's
    // bottom row.
    std::memcpy(&flipped[y * row], &bgra[(height - 1 - y) * row], row);
  }
  return encodeTga(width, height, flipped.data(), width * 4, true);
}

std::vector<uint8_t> bmpFile(int width, int height) {
  std::vector<uint8_t> bgra = patternBgra(width, height);
  return encodeBmp(width, height, bgra.data(), width * 4, false);
}

std::vector<uint8_t> pngFile(int width, int height, bool withAlpha) {
  if (!withAlpha) {
    std::vector<uint8_t> bgra = patternBgra(width, height);
    return encodePng(width, height, bgra.data(), width * 4, false);
  }
  std::vector<uint8_t> rgba = patternRgba(width, height, false);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This first pass only measures the encoded size. A row stride of 0 lets libpng derive the
  // stride from the width and the RGBA format.
  png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  // The write call stores the byte count it actually used back in size, so the buffer is trimmed
  // to it.
  out.resize(size);
  return out;
}

std::vector<uint8_t> jpegFile(int width, int height) {
  std::vector<uint8_t> bgra = patternBgra(width, height);
  return encodeJpeg(width, height, bgra.data(), width * 4, false, 95);
}

std::vector<uint8_t> greyBandsJpeg(int width, int height, const std::vector<uint8_t>& levels) {
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  // The band width uses integer division. Columns past the last full band are clamped to the final
  // level: width 10 with 3 levels gives band 3, and x=9 maps to index 3, clamped to 2.
  const int band = width / static_cast<int>(levels.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t level = levels[std::min<size_t>(x / band, levels.size() - 1)];
      uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = p[1] = p[2] = level;
      p[3] = 255;
    }
  }
  return encodeJpeg(width, height, bgra.data(), width * 4, false, 100);
}

std::vector<uint8_t> quadrantJpeg(int width, int height) {
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height / 2; ++y) {
    for (int x = 0; x < width / 2; ++x) {
      // All four bytes are set to 255, so top-left pixels are opaque white; the zero-filled
      // remainder stays black.
      std::fill_n(&bgra[(static_cast<size_t>(y) * width + x) * 4], 4, 255);
    }
  }
  return encodeJpeg(width, height, bgra.data(), width * 4, false, 100);
}

std::vector<uint8_t> solidTga(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  // The 18-byte TGA header uses image type 2 (uncompressed true-colour) at byte 2, little-endian
  // width and height at bytes 12 to 15, and 24 bits per pixel. The 0x20 descriptor means top-left
  // origin, so rows follow in top-down order as B, G, R triples.
  std::vector<uint8_t> file(18, 0);
  file[2] = 2;
  file[12] = width & 0xFF, file[13] = width >> 8;
  file[14] = height & 0xFF, file[15] = height >> 8;
  file[16] = 24;
  file[17] = 0x20;
  for (int i = 0; i < width * height; ++i) {
    file.push_back(b), file.push_back(g), file.push_back(r);
  }
  return file;
}

namespace {
// giflib calls this for each chunk of output. UserData is the vector given to EGifOpen, and
// returning count reports every byte as written.
int appendToVector(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}
}  // namespace

// Colour index i is (i * 16, 255 - i * 16, i * 8); pixel (x, y) uses index (x + y) % 16.
std::vector<uint8_t> gifFile(int width, int height, int transparentIndex) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendToVector, &error);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i].Red = static_cast<GifByteType>(i * 16);
    colours[i].Green = static_cast<GifByteType>(255 - i * 16);
    colours[i].Blue = static_cast<GifByteType>(i * 8);
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  EGifSetGifVersion(gif, true);
  // A colour resolution of 4 bits matches the 16-entry map; the background colour is index 0.
  EGifPutScreenDesc(gif, width, height, 4, 0, map);
  if (transparentIndex >= 0) {
    // A graphics control block whose first byte 1 sets the transparency flag, with zero delay and
    // the chosen transparent index last.
    GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparentIndex)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<GifPixelType> line(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) line[x] = static_cast<GifPixelType>((x + y) % 16);
    EGifPutLine(gif, line.data(), width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened is skipped silently.
  if (file == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}
