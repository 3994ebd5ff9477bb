/*
 * Converts BGRA rows, `stride` bytes apart and stored from the top or the bottom, into 24-bit
 * colour. The result is either a tightly packed top-down RGB buffer or a complete bitmap file. For
 * the file, put16 and put32 write little-endian fields at fixed offsets of a buffer already sized
 * and zero-filled. Alpha is dropped in both cases.
 */
#include "media/picture/image_encoders.h"

namespace {

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  put16(out, at, value & 0xFFFF);
  put16(out, at + 2, value >> 16);
}

}  // namespace

std::vector<uint8_t> bgraToRgbTopDown(int width, int height, const uint8_t* bgra, int stride,
                                      bool bottomUp) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int row = 0; row < height; ++row) {
    // With bottomUp the first source row is the bottom one, so output row 0, the top, reads the
    // last source row.
    const uint8_t* in = bgra + static_cast<size_t>(bottomUp ? height - 1 - row : row) * stride;
    uint8_t* out = &rgb[static_cast<size_t>(row) * width * 3];
    for (int x = 0; x < width; ++x) {
      out[x * 3 + 0] = in[x * 4 + 2];
      out[x * 3 + 1] = in[x * 4 + 1];
      out[x * 3 + 2] = in[x * 4 + 0];
    }
  }
  return rgb;
}

// A 24-bit uncompressed bitmap with the 40-byte header, rows stored from the bottom.
std::vector<uint8_t> encodeBmp(int width, int height, const uint8_t* bgra, int stride,
                               bool bottomUp) {
  if (width < 1 || height < 1 || bgra == nullptr) return {};
  // Each row is padded to 4 bytes: width 3 gives 9 bytes stored as 12. The zero fill supplies the
  // padding and every field left unwritten, such as compression.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  const size_t pixelOffset = 14 + 40;
  std::vector<uint8_t> out(pixelOffset + rowBytes * height, 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<uint32_t>(out.size()));
  put32(out, 10, pixelOffset);
  put32(out, 14, 40);
  put32(out, 18, static_cast<uint32_t>(width));
  // A positive height marks the rows as stored bottom first.
  put32(out, 22, static_cast<uint32_t>(height));
  put16(out, 26, 1);   // planes
  put16(out, 28, 24);  // bits per pixel
  put32(out, 34, static_cast<uint32_t>(rowBytes * height));
  put32(out, 38, 2835);  // 72 dots per inch, in dots per metre
  put32(out, 42, 2835);
  for (int stored = 0; stored < height; ++stored) {
    // Stored row 0 is the bottom row of the picture.
    const int sourceRow = bottomUp ? stored : height - 1 - stored;
    const uint8_t* in = bgra + static_cast<size_t>(sourceRow) * stride;
    uint8_t* row = &out[pixelOffset + static_cast<size_t>(stored) * rowBytes];
    for (int x = 0; x < width; ++x) {
      // Bitmap pixels are blue, green, red, the same order as the first three source bytes, so
      // they copy straight across.
      row[x * 3 + 0] = in[x * 4 + 0];
      row[x * 3 + 1] = in[x * 4 + 1];
      row[x * 3 + 2] = in[x * 4 + 2];
    }
  }
  return out;
}
