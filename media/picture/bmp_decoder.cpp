// Windows bitmaps: 1, 4 and 8 bits with a palette, 16, 24 and 32 bits direct, uncompressed or
// with bit-field masks, stored from the bottom (positive height) or the top (negative height).
#include <algorithm>
#include <bit>
#include <cstring>

#include "media/picture/picture_codecs.h"

namespace {

// These reads trust the caller to have checked the length first.
uint32_t read16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t read32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t maximum = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    // The shift brings the mask's lowest set bit to bit 0, and maximum is the channel's top value:
    // 0x7C00 gives shift 10 and maximum 31.
    shift = std::countr_zero(mask);
    maximum = mask >> shift;
    // Only contiguous masks make sense; treat gaps as the lowest run of bits.
    maximum = (maximum & (maximum + 1)) == 0 ? maximum : (1u << std::countr_one(maximum)) - 1;
  }
  uint8_t read(uint32_t pixel, uint8_t fallback) const {
    // An absent mask yields the fallback, which is 0 for colour and 255 for alpha, so a picture
    // without an alpha mask comes out opaque.
    if (mask == 0 || maximum == 0) return fallback;
    uint32_t value = ((pixel & mask) >> shift) & maximum;
    // Scales with truncation: with maximum 31, a value of 31 gives 255 and 16 gives 131.
    return static_cast<uint8_t>(value * 255 / maximum);
  }
};

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, DecodedImage& out) {
  // 26 bytes hold the 14-byte file header plus the 12-byte core header, the smallest header read.
  if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
  const size_t pixelOffset = read32(data + 10);
  const size_t headerSize = read32(data + 14);
  // With size at least 26, size - 14 cannot wrap, and the whole header must lie inside the data.
  if (headerSize < 12 || headerSize > size - 14) return false;
  const uint8_t* header = data + 14;

  long long width = 0, height = 0;
  int bitsPerPixel = 0;
  uint32_t compression = 0;
  uint32_t coloursUsed = 0;
  size_t paletteEntrySize = 4;
  // The core header has 16-bit width and height, bits per pixel at offset 10 and three-byte
  // palette entries. It has no compression or colour-count field, so it is read as uncompressed
  // with a full palette.
  if (headerSize == 12) {  // the old core header
    width = read16(header + 4);
    height = static_cast<int16_t>(read16(header + 6));
    bitsPerPixel = static_cast<int>(read16(header + 10));
    paletteEntrySize = 3;
  } else {
    // Headers of 13 to 39 bytes match neither layout.
    if (headerSize < 40) return false;
    width = static_cast<int32_t>(read32(header + 4));
    height = static_cast<int32_t>(read32(header + 8));
    bitsPerPixel = static_cast<int>(read16(header + 14));
    compression = read32(header + 16);
    coloursUsed = read32(header + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!pictureSizeAcceptable(width, height)) return false;
  if (compression != 0 && compression != 3) return false;  // run-length and embedded formats
  if (compression == 3 && bitsPerPixel != 16 && bitsPerPixel != 32) return false;

  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  if (compression == 3) {
    // The masks sit in the larger headers, or right after the 40-byte one.
    const size_t maskCount = headerSize >= 56 ? 4 : 3;
    // Byte 54 follows the 40-byte fields; in the larger headers the masks are their own bytes 40
    // onwards, so one offset serves every header.
    const size_t maskOffset = 14 + 40;
    if (maskOffset + maskCount * 4 > size) return false;
    for (size_t i = 0; i < maskCount; ++i) masks[i] = read32(data + maskOffset + i * 4);
  } else if (bitsPerPixel == 16) {
    // Without masks, 16-bit pixels are 5-5-5 and 32-bit ones get no alpha mask, so alpha reads its
    // fallback of 255.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bitsPerPixel == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;  // the fourth byte is unused
  }

  uint8_t palette[256][4] = {};
  for (auto& entry : palette) entry[3] = 255;  // indices past the palette show opaque black
  const bool paletted = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
  if (paletted) {
    const size_t maxEntries = size_t{1} << bitsPerPixel;
    // A colour count of 0 means the full 2^bits palette, and larger counts are cut to that size,
    // so an 8-bit file stating 300 colours reads 256.
    size_t entries = coloursUsed == 0 ? maxEntries : std::min<size_t>(coloursUsed, maxEntries);
    const size_t paletteOffset = 14 + headerSize;
    if (paletteOffset + entries * paletteEntrySize > size) return false;
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* entry = data + paletteOffset + i * paletteEntrySize;
      // Entries are stored blue, green, red.
      palette[i][0] = entry[2], palette[i][1] = entry[1], palette[i][2] = entry[0];
      palette[i][3] = 255;
    }
  } else if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
    return false;
  }

  // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes and are stored in 12.
  const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // Dividing the remaining bytes by stride, instead of multiplying stride by height, keeps the
  // check from overflowing.
  if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<size_t>(height)) {
    return false;
  }

  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  // An alpha channel is asked for only when an alpha mask was read.
  allocateImage(out, static_cast<int>(width), static_cast<int>(height), masks[3] != 0);
  for (long long row = 0; row < height; ++row) {
    const uint8_t* in = data + pixelOffset + static_cast<size_t>(row) * stride;
    // Bottom-up files store the last picture row first.
    const long long targetRow = topDown ? row : height - 1 - row;
    uint8_t* target = &out.rgba[static_cast<size_t>(targetRow * width) * 4];
    for (long long x = 0; x < width; ++x, target += 4) {
      if (paletted) {
        const size_t bitPosition = static_cast<size_t>(x) * bitsPerPixel;
        // Pixels narrower than a byte fill it from the high bits. At 4 bits, pixel 2 is the high
        // nibble of byte 1 (shift 4) and pixel 3 is the low nibble (shift 0).
        const int shift = 8 - bitsPerPixel - static_cast<int>(bitPosition % 8);
        const int index = (in[bitPosition / 8] >> shift) & ((1 << bitsPerPixel) - 1);
        std::memcpy(target, palette[index], 4);
        continue;
      }
      uint32_t pixel = 0;
      if (bitsPerPixel == 24) {
        const uint8_t* p = in + x * 3;
        // 24-bit pixels are stored blue, green, red and carry no alpha.
        target[0] = p[2], target[1] = p[1], target[2] = p[0], target[3] = 255;
        continue;
      }
      pixel = bitsPerPixel == 16 ? read16(in + x * 2) : read32(in + x * 4);
      target[0] = red.read(pixel, 0);
      target[1] = green.read(pixel, 0);
      target[2] = blue.read(pixel, 0);
      target[3] = alpha.read(pixel, 255);
    }
  }
  return true;
}
