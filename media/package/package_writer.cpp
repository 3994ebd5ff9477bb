/*
 * Builds a resource package in memory and writes it to disk. The layout is a little-endian entry
 * count, then for each entry its name length and name, unpacked size, packed size, CRC-32 of the
 * unpacked bytes and the zlib-compressed data. Any entry that breaks the limits or fails to
 * compress empties the output and fails the whole build.
 */
#include "media/package/package_writer.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

#include "media/package/package_format.h"

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

bool buildResourcePackage(const std::vector<PackageInput>& entries, std::vector<uint8_t>& out) {
  out.clear();
  if (entries.size() > kMaxPackageEntries) return false;
  putU32(out, static_cast<uint32_t>(entries.size()));
  for (const PackageInput& entry : entries) {
    if (entry.name.empty() || entry.name.size() > kMaxPackageNameLength ||
        entry.bytes.size() > UINT32_MAX) {
      out.clear();
      return false;
    }
    // compressBound gives the worst case; compress2 lowers packedSize to the bytes it actually
    // used, and only those are appended.
    uLongf packedSize = compressBound(static_cast<uLong>(entry.bytes.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, entry.bytes.data(),
                  static_cast<uLong>(entry.bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
      out.clear();
      return false;
    }
    // The checksum covers the original bytes, so a reader can check what inflating gives back.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, entry.bytes.data(), static_cast<uInt>(entry.bytes.size()));
    putU32(out, static_cast<uint32_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    putU32(out, static_cast<uint32_t>(entry.bytes.size()));
    putU32(out, static_cast<uint32_t>(packedSize));
    putU32(out, static_cast<uint32_t>(crc));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  }
  return true;
}

bool writeResourcePackage(const std::string& path, const std::vector<PackageInput>& entries) {
  std::vector<uint8_t> bytes;
  if (!buildResourcePackage(entries, bytes)) return false;
  // Written beside the target and renamed over it, so that a failed write leaves no half file.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  // rename puts the file in place only after the whole of it was written and flushed.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
