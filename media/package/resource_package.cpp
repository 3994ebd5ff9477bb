#include "media/package/resource_package.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "media/package/package_format.h"

namespace {

// Opens the package with every stream error raised as std::ios_base::failure.
void openPackage(std::ifstream& in, const std::string& path) {
  in.exceptions(std::ios::failbit | std::ios::badbit);
  in.open(path, std::ios::binary);
}

uint32_t readU32(std::ifstream& in) {
  unsigned char bytes[4];
  in.read(reinterpret_cast<char*>(bytes), 4);
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint64_t fileLength(std::ifstream& in) {
  const std::streampos here = in.tellg();
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  in.seekg(here);
  return static_cast<uint64_t>(end);
}

// Marks the stream as failed, which raises its failure exception: the file ends before data
// that its directory promises. Checked before the packed bytes are allocated, so a damaged
// packed size cannot ask for more memory than the file holds.
[[noreturn]] void failTruncated(std::ifstream& in) {
  in.setstate(std::ios::failbit);
  throw std::ios_base::failure("resource package ends early");  // not reached
}

}  // namespace

ResourcePackage::ResourcePackage(const char* path) : packagePath(path) {
  std::ifstream in;
  openPackage(in, packagePath);
  const uint32_t count = readU32(in);
  if (count > kMaxPackageEntries) throw ResourcePackageError("Too much resources.");
  entries.resize(count);
  entryCount = count;
  for (PackageEntry& entry : entries) {
    const uint32_t nameLength = readU32(in);
    if (nameLength > kMaxPackageNameLength) throw ResourcePackageError("Resource name too long.");
    std::memset(entry.name, 0, sizeof entry.name);
    in.read(entry.name, nameLength);
    for (uint32_t i = 0; i < nameLength; ++i) {
      if (entry.name[i] >= 'A' && entry.name[i] <= 'Z') entry.name[i] += 'a' - 'A';
    }
    entry.unpackedSize = readU32(in);
    entry.packedSize = readU32(in);
    entry.checksum = readU32(in);
    // The data itself is only checked when the entry is loaded: a package cut short inside its
    // last entry's data still opens, and that entry fails when it is requested.
    entry.dataOffset = static_cast<uint32_t>(in.tellg());
    entry.data.reset();
    // A later entry of the same name replaces the earlier one.
    entryByName[std::string(entry.name, std::strlen(entry.name))] = &entry;
    in.seekg(entry.packedSize, std::ios::cur);
  }
}

ResourcePackage::~ResourcePackage() = default;

uint32_t ResourcePackage::getResourceSize(const char* name) const {
  const auto found = entryByName.find(name);
  return found == entryByName.end() ? 0 : found->second->unpackedSize;
}

std::vector<std::string> ResourcePackage::getEntryNames() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entryByName) names.push_back(name);
  return names;
}

void ResourcePackage::releaseResourceData(const char* name) {
  const auto found = entryByName.find(name);
  if (found != entryByName.end()) found->second->data.reset();
}

const void* ResourcePackage::getResourceData(const char* name) {
  const auto found = entryByName.find(name);
  if (found == entryByName.end()) {
    throw ResourcePackageError("Cannot find specified resource file in the package.");
  }
  PackageEntry& entry = *found->second;
  if (entry.data) return entry.data.get();

  // A stored size beyond what deflate can produce from the packed bytes comes from a damaged
  // file: it is refused before anything is allocated, like data that fails to inflate.
  if (entry.unpackedSize > maxUnpackedSize(entry.packedSize)) return nullptr;

  std::vector<Bytef> packed;
  {
    std::ifstream in;
    openPackage(in, packagePath);
    if (static_cast<uint64_t>(entry.dataOffset) + entry.packedSize > fileLength(in)) {
      failTruncated(in);
    }
    packed.resize(entry.packedSize);
    in.seekg(entry.dataOffset);
    in.read(reinterpret_cast<char*>(packed.data()), entry.packedSize);
  }

  // One extra byte keeps the buffer non-empty for an empty entry.
  std::unique_ptr<uint8_t[]> unpacked(new uint8_t[static_cast<size_t>(entry.unpackedSize) + 1]);
  uLongf produced = entry.unpackedSize;
  if (uncompress(unpacked.get(), &produced, packed.data(), entry.packedSize) != Z_OK) {
    return nullptr;
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, unpacked.get(), static_cast<uInt>(produced));
  if (static_cast<uint32_t>(crc) != entry.checksum) return nullptr;
  entry.unpackedSize = static_cast<uint32_t>(produced);
  entry.data = std::move(unpacked);
  return entry.data.get();
}
