// Writes the game's sound effects into the data folder and its two music loops into the folder
// of generated files (they are packed into the resource package from there):
//   tx_audio_gen EFFECTS_FOLDER MUSIC_FOLDER
// The same sources always give the same bytes.

#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include "media/tools/file_write.h"
#include "tools/audio/audio_files.h"
#include "tools/audio/effects.h"

namespace {

bool writeOgg(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || !writeFileAtomically(path.c_str(), bytes.data(), bytes.size())) {
    std::fprintf(stderr, "tx_audio_gen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int run(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tx_audio_gen EFFECTS_FOLDER MUSIC_FOLDER\n");
    return 2;
  }
  auto began = std::chrono::steady_clock::now();
  std::string effectsFolder = argv[1];
  std::string musicFolder = argv[2];

  // The two loops take most of the time: each gets a thread while the effects are made here.
  auto title = std::async(std::launch::async, audiogen::encodeTitleThemeFile);
  auto play = std::async(std::launch::async, audiogen::encodePlayThemeFile);

  bool ok = true;
  const auto& effects = audiogen::effects();
  for (size_t i = 0; i < effects.size(); ++i) {
    ok = writeOgg(effectsFolder + "/" + effects[i].fileName, audiogen::encodeEffectFile(i)) && ok;
  }
  ok = writeOgg(musicFolder + "/theme.ogg", title.get()) && ok;
  ok = writeOgg(musicFolder + "/theme2.ogg", play.get()) && ok;

  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("tx_audio_gen: %zu effects and 2 music loops in %.2f s\n", effects.size(), seconds);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    // A fault in the written music (a bar of the wrong length, an unknown chord) ends here.
    std::fprintf(stderr, "tx_audio_gen: %s\n", error.what());
    return 1;
  }
}
