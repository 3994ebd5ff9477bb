#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A temporary folder removed with the fixture, and helpers that write package files by hand so
// that tests can store fields the writer would refuse.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string file(const std::string& name) const { return (path / name).string(); }

 private:
  std::filesystem::path path;
};

struct RawEntry {
  RawEntry(std::string n, std::vector<uint8_t> d) : name(std::move(n)), data(std::move(d)) {}
  std::string name;
  std::vector<uint8_t> data;  // unpacked bytes
  // Overrides of the stored fields; by default they match the data.
  int64_t unpackedSize = -1;
  int64_t checksum = -1;
  std::vector<uint8_t> packedOverride;  // stored instead of the deflated data when not empty
};

std::vector<uint8_t> rawPackage(const std::vector<RawEntry>& entries, int64_t count = -1);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);
std::vector<uint8_t> textBytes(const std::string& text);
