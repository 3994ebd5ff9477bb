#include "tools/audio/audio_files.h"

#include <string>

#include "tools/audio/effects.h"
#include "tools/audio/music.h"
#include "tools/audio/ogg_vorbis_encoder.h"

namespace audiogen {

namespace {

// Short effects can afford a little more quality; the music is kept small.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.3f;

constexpr int kFirstSerial = 0x54580001;  // effects count up from here, then the two loops
constexpr int kTitleSerial = 0x54580100;
constexpr int kPlaySerial = 0x54580101;

}  // namespace

std::vector<uint8_t> encodeEffectFile(size_t index) {
  const Effect& effect = effects().at(index);
  std::string title = effect.fileName;
  title.resize(title.size() - 4);  // without ".ogg"
  return encodeOggVorbis(effect.render(), kEffectQuality, kFirstSerial + static_cast<int>(index),
                         title);
}

std::vector<uint8_t> encodeTitleThemeFile() {
  return encodeOggVorbis(renderTitleTheme(), kMusicQuality, kTitleSerial, "Title theme");
}

std::vector<uint8_t> encodePlayThemeFile() {
  return encodeOggVorbis(renderPlayTheme(), kMusicQuality, kPlaySerial, "Play theme");
}

}  // namespace audiogen
