/*
 * Parses an in-memory RIFF WAVE image into PcmData. Little-endian fields are read byte by byte
 * through u32At and u16At, so host byte order does not matter.
 */
#include "media/sound/wave_parser.h"

#include <cstring>

namespace {

uint32_t u32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t u16At(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The offset of the first occurrence of the four-byte tag at or after `from`, or `size`.
size_t findTag(const uint8_t* bytes, size_t size, size_t from, const char* tag) {
  // The bound keeps both the tag and the four-byte size after it inside the buffer, so callers may
  // read offset + 4.
  for (size_t i = from; i + 8 <= size; ++i) {
    if (std::memcmp(bytes + i, tag, 4) == 0) return i;
  }
  return size;
}

}  // namespace

bool parseWave(const uint8_t* bytes, size_t size, PcmData& out) {
  // Clearing out first means a false return leaves an empty PcmData.
  out = PcmData{};
  if (bytes == nullptr || size < 12) return false;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;

  const size_t format = findTag(bytes, size, 12, "fmt ");
  const size_t data = findTag(bytes, size, 12, "data");
  if (format == size || data == size) return false;
  const size_t formatBody = format + 8;
  // The fields read below lie in the first 16 body bytes: tag at 0, channels at 2, rate at 4, bits
  // at 14.
  if (u32At(bytes + format + 4) < 16 || formatBody + 16 > size) return false;
  const uint16_t tag = u16At(bytes + formatBody);
  const uint16_t channels = u16At(bytes + formatBody + 2);
  const uint32_t rate = u32At(bytes + formatBody + 4);
  const uint16_t bits = u16At(bytes + formatBody + 14);
  if (tag != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 1 ||
      rate > static_cast<uint32_t>(kMaxSourceRate)) {
    return false;
  }

  const size_t dataBody = data + 8;
  size_t length = u32At(bytes + data + 4);
  // findTag guaranteed data + 8 <= size, so this subtraction cannot wrap.
  if (length > size - dataBody) length = size - dataBody;
  const size_t frameBytes = size_t{2} * channels;
  // Drops a partial trailing frame: with stereo's 4-byte frames, 10 bytes become 8.
  length -= length % frameBytes;

  out.channels = channels;
  out.rate = static_cast<int>(rate);
  out.samples.resize(length / 2);
  for (size_t i = 0; i < out.samples.size(); ++i) {
    // Reading as uint16 and casting yields the signed little-endian sample.
    out.samples[i] = static_cast<int16_t>(u16At(bytes + dataBody + 2 * i));
  }
  return true;
}
