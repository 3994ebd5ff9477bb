#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file to be stored in a resource package: its name inside the package and its bytes.
struct PackageInput {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Writes a resource package with the entries in the given order: a 32-bit little-endian count,
// then for each entry its name length, name, unpacked size, packed size, CRC-32 of the bytes and
// the bytes as one zlib stream. The same inputs always give the same file. Returns false, and
// leaves no file behind, when there are more than 2000 entries, a name is empty or longer than
// 40 bytes, or the file cannot be written.
bool writeResourcePackage(const std::string& path, const std::vector<PackageInput>& entries);

// The same bytes in memory (empty on the same failures as above, apart from writing).
bool buildResourcePackage(const std::vector<PackageInput>& entries, std::vector<uint8_t>& out);
