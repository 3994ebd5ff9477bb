// Opens arbitrary bytes as a resource package and loads every entry twice.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ios>
#include <string>

#include "media/package/resource_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps parallel fuzz processes from sharing one file; the name is built once and
  // reused for every input.
  static const std::string path = "/tmp/tx_fuzz_package_" + std::to_string(getpid()) + ".res";
  {
    // The inner scope closes the stream, flushing the bytes, before the package opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    ResourcePackage package(path.c_str());
    for (const std::string& name : package.getEntryNames()) {
      const uint32_t expected = package.getResourceSize(name.c_str());
      const void* first = package.getResourceData(name.c_str());
      const void* second = package.getResourceData(name.c_str());
      // Loading the same entry twice must give the same pointer.
      if (first != second) __builtin_trap();
      if (first != nullptr) {
        // Loaded bytes are readable over the whole reported size, which never grows.
        const uint32_t loaded = package.getResourceSize(name.c_str());
        if (loaded > expected) __builtin_trap();
        uint8_t sum = 0;
        for (uint32_t i = 0; i < loaded; ++i) sum ^= static_cast<const uint8_t*>(first)[i];
        // The empty asm takes the sum as an input, so the loop that reads every loaded byte cannot
        // be removed.
        asm volatile("" : : "r"(sum));
      }
    }
    package.getResourceSize("no such entry");
  } catch (const ResourcePackageError&) {
  } catch (const std::ios_base::failure&) {
  }
  // Reached after either caught error too, so each input's file is deleted.
  std::remove(path.c_str());
  return 0;
}
