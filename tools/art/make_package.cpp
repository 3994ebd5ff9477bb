// Packs files into the game's resource package, each entry named after its file.
//
//   tx_make_package OUTPUT FILE...

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/package/package_writer.h"

// Every input is read completely before anything is written, so an unreadable file ends the run
// with status 1 and leaves the output untouched. Too few arguments give status 2.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT FILE...\n", argv[0]);
    return 2;
  }
  std::vector<PackageInput> entries;
  for (int i = 2; i < argc; ++i) {
    std::ifstream f(argv[i], std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "tx_make_package: cannot read %s\n", argv[i]);
      return 1;
    }
    PackageInput entry;
    // Only the file name is kept, so inputs with the same name in different folders get the same
    // entry name.
    entry.name = std::filesystem::path(argv[i]).filename().string();
    entry.bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
  }
  if (!writeResourcePackage(argv[1], entries)) {
    std::fprintf(stderr, "tx_make_package: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
