/*
 * Builds package files byte by byte for tests and gives each test its own scratch folder.
 * rawPackage writes a little-endian 32-bit entry count and then, for each entry, the name length,
 * the name, the unpacked size, the packed size, the CRC-32 of the unpacked bytes and the
 * zlib-compressed data. The count and the per-entry fields can each be overridden, so a test can
 * store values that the writer would refuse. The other helpers read and write whole files as byte
 * vectors.
 */
#include "tests/media/package/package_test_files.h"

#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <fstream>
#include <iterator>

TempFolder::TempFolder() {
  // The process id and a per-process serial number together keep folders apart, both between
  // fixtures in one run and between test processes running at once.
  static std::atomic<int> serial{0};
  path = std::filesystem::temp_directory_path() /
         ("tx_package_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failed removal through the code instead of throwing from the
  // destructor.
  std::filesystem::remove_all(path, ignored);
}

namespace {
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  // Least significant byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> rawPackage(const std::vector<RawEntry>& entries, int64_t count) {
  std::vector<uint8_t> out;
  // A negative count stores the real number of entries; any other value is stored as given, so a
  // file can claim more entries than it holds.
  putU32(out, static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(entries.size()) : count));
  for (const RawEntry& e : entries) {
    std::vector<uint8_t> packed = e.packedOverride;
    // An empty override means the data is compressed here, so an override cannot store an empty
    // packed stream.
    if (packed.empty()) {
      uLongf size = compressBound(static_cast<uLong>(e.data.size()));
      packed.resize(size);
      // compressBound gives the worst-case size; compress writes the real length back into size,
      // and the next resize trims the buffer to it.
      compress(packed.data(), &size, e.data.data(), static_cast<uLong>(e.data.size()));
      packed.resize(size);
    }
    // The checksum always covers the unpacked data, even when packedOverride stores other bytes.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), e.data.data(), static_cast<uInt>(e.data.size())));
    putU32(out, static_cast<uint32_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    putU32(out, static_cast<uint32_t>(e.unpackedSize < 0 ? static_cast<int64_t>(e.data.size())
                                                         : e.unpackedSize));
    putU32(out, static_cast<uint32_t>(packed.size()));
    // A negative checksum stores the computed CRC; any other value is stored as given, so it can
    // be wrong on purpose.
    putU32(out, e.checksum < 0 ? crc : static_cast<uint32_t>(e.checksum));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> textBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}
