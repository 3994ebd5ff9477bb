// Replays inputs through a fuzz target without libFuzzer: every file named on the command line
// (folders are walked), then a fixed set of generated inputs (empty, short, random), so that each
// target runs in the ordinary test pass as well as under the sanitizer builds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

void runGenerated() {
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(random() % 4096);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) {
          runFile(entry.path());
          ++files;
        }
      }
    } else if (std::filesystem::exists(path)) {
      runFile(path);
      ++files;
    }
  }
  runGenerated();
  std::printf("replayed %d corpus files and 2001 generated inputs\n", files);
  return 0;
}
