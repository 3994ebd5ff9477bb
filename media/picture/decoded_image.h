#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture decoded from a file: four bytes R, G, B, A a pixel, rows from the top.
struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // the file carried transparency (a 32-bit TGA, a PNG with alpha, ...)
  std::vector<uint8_t> rgba;
};

// The largest side any decoder accepts. Pictures become square power-of-two textures, so a
// larger side would mean a staging buffer of more than a gigabyte; files that claim more are
// refused before anything is allocated.
constexpr int kMaxPictureSide = 8192;

inline bool pictureSizeAcceptable(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// Sets up `out` for a width x height picture, all pixels zero.
inline void allocateImage(DecodedImage& out, int width, int height, bool hasAlpha) {
  out.width = width;
  out.height = height;
  out.hasAlpha = hasAlpha;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}
