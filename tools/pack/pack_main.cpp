// tessellix-pack OUT.res FILE...
// Packs the files, in the order given, into a resource package; each entry is named by the
// file's base name. Exits with 1 and a message on stderr when a file cannot be read or the
// package cannot be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "media/package/package_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.res FILE...\n", argv[0]);
    return 2;
  }
  std::vector<PackageInput> entries;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
      return 1;
    }
    PackageInput entry;
    entry.name = std::filesystem::path(argv[i]).filename().string();
    entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
  }
  if (!writeResourcePackage(argv[1], entries)) {
    std::fprintf(stderr, "%s: cannot write %s (at most 2000 entries, names of 1 to 40 bytes)\n",
                 argv[0], argv[1]);
    return 1;
  }
  return 0;
}
