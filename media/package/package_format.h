#pragma once

#include <cstddef>
#include <cstdint>

// Limits of the resource package's directory, shared by the reader and the writer.
inline constexpr uint32_t kMaxPackageEntries = 2000;
inline constexpr uint32_t kMaxPackageNameLength = 40;

// deflate cannot expand data by more than about 1032 to 1: an unpacked size above this bound
// for a given packed size cannot come from a real zlib stream, so it marks a damaged entry.
inline constexpr uint64_t kMaxInflateRatio = 1032;
inline uint64_t maxUnpackedSize(uint32_t packedSize) {
  return static_cast<uint64_t>(packedSize) * kMaxInflateRatio;
}
