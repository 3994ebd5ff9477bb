#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The errors of a damaged or misused package: too many entries, a name too long, or a request
// for a name the package does not hold. Nothing in the game handles them; they end the program.
// A package file that cannot be opened or ends early raises std::ios_base::failure instead.
class ResourcePackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One directory record of the package, in file order.
struct PackageEntry {
  char name[41] = {};         // lower-cased, NUL-terminated, zero-filled
  uint32_t unpackedSize = 0;  // from the file; the length actually inflated once loaded
  uint32_t packedSize = 0;
  uint32_t checksum = 0;
  uint32_t dataOffset = 0;          // position of the compressed data in the file
  std::unique_ptr<uint8_t[]> data;  // the inflated bytes, or null while not loaded
};

// The packed resource file: its directory is read once by the constructor, and each entry is
// read, inflated and checked on its first request and kept for the life of the package.
// Main thread only.
class ResourcePackage {
 public:
  // Reads the whole directory; leaves no file open.
  explicit ResourcePackage(const char* path);
  ~ResourcePackage();
  ResourcePackage(const ResourcePackage&) = delete;
  ResourcePackage& operator=(const ResourcePackage&) = delete;

  // The entry's unpacked size, or 0 when the package holds no entry of that name.
  uint32_t getResourceSize(const char* name) const;

  // The entry's unpacked bytes, owned by the package and stable until it is destroyed; null when
  // the entry cannot be inflated or fails its checksum. A name the package does not hold raises
  // ResourcePackageError. Names are matched exactly against the lower-cased directory names.
  const void* getResourceData(const char* name);

  // Frees the unpacked bytes of an entry whose reader has made its own copy (a decoded
  // picture); the next getResourceData reads and inflates it again. Pointers it gave for that
  // entry are no longer valid. A name the package does not hold is ignored.
  void releaseResourceData(const char* name);

  uint32_t getEntryCount() const { return entryCount; }
  // The distinct entry names, in name order.
  std::vector<std::string> getEntryNames() const;

 private:
  std::string packagePath;
  std::vector<PackageEntry> entries;
  uint32_t entryCount = 0;
  std::map<std::string, PackageEntry*> entryByName;
};
