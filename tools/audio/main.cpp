// Writes the game's sound effects into the data folder and its two music loops into the folder
// of generated files (they are packed into the resource package from there):
//   tx_audio_gen EFFECTS_FOLDER MUSIC_FOLDER
// The same sources always give the same bytes.

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "media/tools/file_write.h"
#include "tools/audio/effects.h"
#include "tools/audio/music.h"
#include "tools/audio/ogg_vorbis_encoder.h"

namespace {

constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;
constexpr int kFirstSerial = 0x54580001;  // fixed, so that the output never changes

bool writeOgg(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || !writeFileAtomically(path.c_str(), bytes.data(), bytes.size())) {
    std::fprintf(stderr, "tx_audio_gen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::vector<uint8_t> encodeMusic(audiogen::StereoBuffer (*render)(), int serial,
                                 const char* title) {
  return audiogen::encodeOggVorbis(render(), kMusicQuality, serial, title);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tx_audio_gen EFFECTS_FOLDER MUSIC_FOLDER\n");
    return 2;
  }
  auto began = std::chrono::steady_clock::now();
  std::string effectsFolder = argv[1];
  std::string musicFolder = argv[2];

  // The two loops take most of the time: each gets a thread while the effects are made here.
  const auto& list = audiogen::effects();
  int serial = kFirstSerial;
  int titleSerial = serial + static_cast<int>(list.size());
  auto title = std::async(std::launch::async, encodeMusic, audiogen::renderTitleTheme, titleSerial,
                          "Tessellix title theme");
  auto play = std::async(std::launch::async, encodeMusic, audiogen::renderPlayTheme,
                         titleSerial + 1, "Tessellix play theme");

  bool ok = true;
  for (const audiogen::Effect& effect : list) {
    std::string name = effect.fileName;
    std::vector<uint8_t> bytes = audiogen::encodeOggVorbis(
        effect.render(), kEffectQuality, serial++, name.substr(0, name.size() - 4));
    ok = writeOgg(effectsFolder + "/" + name, bytes) && ok;
  }
  ok = writeOgg(musicFolder + "/theme.ogg", title.get()) && ok;
  ok = writeOgg(musicFolder + "/theme2.ogg", play.get()) && ok;

  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("tx_audio_gen: %zu effects and 2 music loops in %.2f s\n", list.size(), seconds);
  return ok ? 0 : 1;
}
