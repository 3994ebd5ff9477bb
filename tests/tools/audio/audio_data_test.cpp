// Checks the sound files the build wrote: every effect the game loads and both music loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/audio/ogg_decoder.h"
#include "tools/audio/audio_files.h"
#include "tools/audio/effects.h"

namespace {

// The effects the game loads from its data folder.
const char* const kEffectFiles[] = {
    "backdrop.ogg",      "whistle.ogg",          "whopsplt.ogg",         "bloop.ogg",
    "snd_bad_click.ogg", "snd_group_select.ogg", "snd_group_clear.ogg",  "snd_shift_tiles.ogg",
    "snd_level_up.ogg",  "snd_game_over.ogg",    "snd_remove_tiles.ogg", "snd_small_bloop.ogg",
    "snd_remain.ogg"};

constexpr float kPeakLimit = 0.95f;  // comfortably below full scale after decoding

DecodedAudio decodeFile(const std::string& path) {
  return decodeOgg(readFileBytes(path));
}

float peakOf(const DecodedAudio& audio) {
  float peak = 0.0f;
  for (const auto& channel : audio.samples) {
    for (float v : channel) peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

// RMS over frames [from, to) of all channels.
double rmsOf(const DecodedAudio& audio, size_t from, size_t to) {
  double sum = 0.0;
  for (const auto& channel : audio.samples) {
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(channel[i]) * channel[i];
  }
  return std::sqrt(sum / static_cast<double>((to - from) * audio.samples.size()));
}

TEST(AudioData, EveryEffectDecodesShortCleanAndBelowFullScale) {
  for (const char* name : kEffectFiles) {
    SCOPED_TRACE(name);
    DecodedAudio audio = decodeFile(std::string(TX_TEST_DATA_DIR) + "/" + name);
    ASSERT_TRUE(audio.ok);
    EXPECT_EQ(audio.rate, 44100);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_GE(audio.seconds(), 0.1);
    EXPECT_LE(audio.seconds(), 2.5);
    float peak = peakOf(audio);
    EXPECT_LT(peak, kPeakLimit);
    EXPECT_GT(peak, 0.3f);  // clearly audible
    // It sounds at once: above -40 dB of full scale within the first 20 ms...
    size_t onset = 0;
    while (onset < audio.frames() && std::fabs(audio.samples[0][onset]) < 0.01f) ++onset;
    EXPECT_LT(onset, 44100u / 50);
    // ...starts and ends without a click: near silence at both ends.
    for (const auto& channel : audio.samples) {
      EXPECT_LT(std::fabs(channel.front()), 0.05f);
      EXPECT_LT(std::fabs(channel.back()), 0.01f);
    }
    EXPECT_LT(rmsOf(audio, audio.frames() - 441, audio.frames()), 0.01);
  }
}

TEST(AudioData, EffectFilesAreTheSameBytesOnEveryRun) {
  const auto& effects = audiogen::effects();
  ASSERT_EQ(effects.size(), std::size(kEffectFiles));
  for (size_t i = 0; i < effects.size(); ++i) {
    SCOPED_TRACE(effects[i].fileName);
    EXPECT_STREQ(effects[i].fileName, kEffectFiles[i]);
    // Made again in this process, each file equals the one the build wrote.
    EXPECT_EQ(audiogen::encodeEffectFile(i),
              readFileBytes(std::string(TX_TEST_DATA_DIR) + "/" + effects[i].fileName));
  }
}

TEST(AudioData, MusicLoopsLastAMinuteAndJoinWithoutASeam) {
  for (const char* name : {"theme.ogg", "theme2.ogg"}) {
    SCOPED_TRACE(name);
    DecodedAudio audio = decodeFile(std::string(TX_TEST_MUSIC_DIR) + "/" + name);
    ASSERT_TRUE(audio.ok);
    EXPECT_EQ(audio.rate, 44100);
    ASSERT_EQ(audio.channels, 2);
    EXPECT_GE(audio.seconds(), 60.0);
    EXPECT_LT(peakOf(audio), kPeakLimit);

    size_t n = audio.frames();
    for (const auto& x : audio.samples) {
      // The jump from the last sample back to the first is an ordinary step of the music.
      std::vector<float> steps(n - 1);
      for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(x[i + 1] - x[i]);
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      float typicalLargeStep = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::fabs(x.front() - x.back()), typicalLargeStep);
    }
    // No fade to silence on either side of the loop point.
    double overall = rmsOf(audio, 0, n);
    size_t quarterSecond = 44100 / 4;
    EXPECT_GT(rmsOf(audio, n - quarterSecond, n), 0.3 * overall);
    EXPECT_GT(rmsOf(audio, 0, quarterSecond), 0.3 * overall);
  }
}

}  // namespace
