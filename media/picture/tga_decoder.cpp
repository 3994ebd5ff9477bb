// Truevision TGA: true-colour (24 and 32 bits) and greyscale (8 bits) pictures, uncompressed or
// run-length encoded, stored from the bottom or from the top, left to right or right to left.
#include <algorithm>
#include <cstring>

#include "media/picture/picture_codecs.h"

namespace {

constexpr size_t kHeaderSize = 18;

// Converts one stored pixel (B, G, R[, A] or a grey level) into R, G, B, A.
void storePixel(const uint8_t* in, int bytesPerPixel, uint8_t* out) {
  if (bytesPerPixel == 1) {
    out[0] = out[1] = out[2] = in[0];
    out[3] = 255;
    return;
  }
  out[0] = in[2];
  out[1] = in[1];
  out[2] = in[0];
  out[3] = bytesPerPixel == 4 ? in[3] : 255;
}

}  // namespace

bool decodeTga(const uint8_t* data, size_t size, DecodedImage& out) {
  if (size < kHeaderSize) return false;
  const int idLength = data[0];
  const int colorMapType = data[1];
  const int imageType = data[2];
  const int colorMapLength = data[5] | (data[6] << 8);
  const int colorMapEntryBits = data[7];
  const int width = data[12] | (data[13] << 8);
  const int height = data[14] | (data[15] << 8);
  const int depth = data[16];
  const int descriptor = data[17];

  const bool trueColour = imageType == 2 || imageType == 10;
  const bool grey = imageType == 3 || imageType == 11;
  const bool runLength = imageType == 10 || imageType == 11;
  if (!trueColour && !grey) return false;  // colour-mapped and unknown types
  if (trueColour && depth != 24 && depth != 32) return false;
  if (grey && depth != 8) return false;
  if (colorMapType > 1) return false;
  if (!pictureSizeAcceptable(width, height)) return false;

  size_t offset = kHeaderSize + static_cast<size_t>(idLength);
  if (colorMapType == 1) {
    offset += static_cast<size_t>(colorMapLength) * ((colorMapEntryBits + 7) / 8);
  }
  if (offset > size) return false;

  const int bytesPerPixel = depth / 8;
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  const size_t available = size - offset;
  // Refuse sizes the data cannot possibly fill before allocating anything: a raw pixel needs
  // its bytes, a run-length packet of at most 128 pixels needs at least two bytes.
  if (!runLength && available / bytesPerPixel < pixelCount) return false;
  if (runLength && available < (pixelCount + 127) / 128 * 2) return false;

  // Each pixel goes straight to its place in the picture: the i-th stored pixel lies in stored
  // row i / width, which is picture row (height - 1 - that) unless the file runs from the top,
  // and columns run backwards in right-to-left files.
  const bool topFirst = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;
  allocateImage(out, width, height, bytesPerPixel == 4);
  auto place = [&](size_t i) {
    const size_t storedRow = i / static_cast<size_t>(width);
    const size_t storedColumn = i % static_cast<size_t>(width);
    const size_t row = topFirst ? storedRow : static_cast<size_t>(height) - 1 - storedRow;
    const size_t column =
        rightToLeft ? static_cast<size_t>(width) - 1 - storedColumn : storedColumn;
    return &out.rgba[(row * static_cast<size_t>(width) + column) * 4];
  };
  const uint8_t* in = data + offset;
  const uint8_t* end = data + size;
  if (!runLength) {
    for (size_t i = 0; i < pixelCount; ++i, in += bytesPerPixel) {
      storePixel(in, bytesPerPixel, place(i));
    }
  } else {
    size_t done = 0;
    while (done < pixelCount) {
      if (in >= end) return false;
      const int packet = *in++;
      const size_t count = std::min<size_t>((packet & 0x7F) + 1, pixelCount - done);
      if (packet & 0x80) {
        if (end - in < bytesPerPixel) return false;
        for (size_t i = 0; i < count; ++i) storePixel(in, bytesPerPixel, place(done + i));
        in += bytesPerPixel;
      } else {
        if (static_cast<size_t>(end - in) / bytesPerPixel < count) return false;
        for (size_t i = 0; i < count; ++i, in += bytesPerPixel) {
          storePixel(in, bytesPerPixel, place(done + i));
        }
      }
      done += count;
    }
  }
  return true;
}
