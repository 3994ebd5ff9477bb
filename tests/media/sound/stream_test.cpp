#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "media/sound/sound.h"
#include "media/sound/sound_device.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

const char* reportedCaption = nullptr;
const char* reportedText = nullptr;
void recordMessage(const char* caption, const char* text) {
  reportedCaption = caption;
  reportedText = text;
}

// Streams on a device whose mixer renders only when the test asks. After each slice the test
// waits until the stream's worker has handled the notifications raised, as a real device's
// pace would allow, so the results do not depend on the machine's speed.
class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundDevice::setManualOutputForTesting(true);
    Sound::setMessageReporterForTesting(recordMessage);
  }
  void TearDown() override {
    SoundDevice::setManualOutputForTesting(false);
    Sound::setMessageReporterForTesting(nullptr);
  }

  static bool waitIdle(Sound& sound) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!sound.isStreamWorkerIdle()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // Mixes `frames` frames in slices of 512, as the device would.
  static std::vector<int16_t> play(Sound& sound, int frames) {
    std::vector<int16_t> all;
    for (int done = 0; done < frames; done += 512) {
      std::vector<int16_t> part(1024);
      SoundDevice::get()->getMixer().render(part.data(), 512);
      all.insert(all.end(), part.begin(), part.end());
      EXPECT_TRUE(waitIdle(sound));
    }
    return all;
  }

  static size_t firstSound(const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
      if (samples[i] != 0) return i;
    }
    return samples.size();
  }
};

TEST_F(StreamTest, LoopingStreamContinuesAcrossTheEndWithoutAGap) {
  // 110 whole periods of 441 Hz: the end joins the start smoothly. 11000 frames is not a
  // multiple of a quarter, so the joins fall inside quarters.
  const auto file = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 11000, 8000));
  Sound music;
  ASSERT_TRUE(music.loadStreamFromMemory(file.data(), static_cast<int>(file.size())));
  EXPECT_TRUE(music.isStreamObject());
  music.setVolume(100);
  music.playStream(true);
  const auto out = play(music, 8 * 11000);

  // The sound starts after the ring's first quarter and then never breaks: neighbouring frames
  // of the tone differ by at most 2 pi 441/44100 of its height (about 500), a gap or a jump
  // would show far more, and silence would show as a run of small values.
  const size_t start = firstSound(out);
  ASSERT_LT(start, out.size() / 4);
  int worstStep = 0;
  int quietRun = 0, longestQuietRun = 0;
  for (size_t i = start + 2; i < out.size(); i += 2) {
    worstStep = std::max(worstStep, std::abs(out[i] - out[i - 2]));
    quietRun = std::abs(out[i]) < 200 ? quietRun + 1 : 0;
    longestQuietRun = std::max(longestQuietRun, quietRun);
  }
  EXPECT_LT(worstStep, 800);
  EXPECT_LT(longestQuietRun, 10);
  EXPECT_FALSE(music.hasStreamEnded());
  // Both channels carry the tone at its pitch.
  EXPECT_NEAR(zeroCrossings(std::vector<int16_t>(out.begin() + start, out.end()), 1),
              2.0 * 441 * (out.size() - start) / 2 / 44100, 4);
}

TEST_F(StreamTest, StreamPlayedOnceEndsByItselfAndPlaysAgain) {
  // Mono at 22050 Hz: two ring quarters of sound go through the rate converter.
  const int frames = 12000;
  const auto file = oggVorbisFile(1, 22050, sineTone(1, 22050, 441.0, frames, 8000));
  Sound music;
  ASSERT_TRUE(music.loadStreamFromMemory(file.data(), static_cast<int>(file.size())));
  music.setVolume(100);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    music.playStream(false);
    std::vector<int16_t> out;
    for (int slices = 0; slices < 400 && !music.hasStreamEnded(); ++slices) {
      const auto part = play(music, 512);
      out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_TRUE(music.hasStreamEnded());
    EXPECT_FALSE(music.isVoicePlaying(0));
    // The whole tone was heard, at its pitch, up to its last period.
    const size_t start = firstSound(out);
    size_t last = start;
    for (size_t i = start; i < out.size(); ++i) {
      if (std::abs(out[i]) > 1000) last = i;
    }
    EXPECT_NEAR(static_cast<double>(last - start) / 2, frames * 2.0, 200.0);
    EXPECT_NEAR(zeroCrossings(out, 0), 2 * 441.0 * frames / 22050, 4);
    EXPECT_EQ(play(music, 1024), std::vector<int16_t>(2048, 0));
  }
}

// A stream over the caller's lasting bytes plays exactly what a stream over its own copy plays,
// the loop across the end included.
TEST_F(StreamTest, StreamOverLastingBytesPlaysAsItsCopyWould) {
  const auto file = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 11000, 8000));
  std::vector<int16_t> outputs[2];
  for (int lasting = 0; lasting < 2; ++lasting) {
    Sound music;
    const int size = static_cast<int>(file.size());
    ASSERT_TRUE(lasting == 1 ? music.loadStreamFromLastingMemory(file.data(), size)
                             : music.loadStreamFromMemory(file.data(), size));
    music.setVolume(100);
    music.playStream(true);
    outputs[lasting] = play(music, 3 * 11000);
  }
  EXPECT_LT(firstSound(outputs[1]), outputs[1].size() / 4);
  EXPECT_TRUE(outputs[0] == outputs[1]);
}

TEST_F(StreamTest, StopAndRestartBeginAgain) {
  const auto file = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 30000, 8000));
  Sound music;
  ASSERT_TRUE(music.loadStreamFromMemory(file.data(), static_cast<int>(file.size())));
  music.setVolume(100);
  music.playStream(true);
  const auto first = play(music, 16384);
  music.stopStream();
  EXPECT_FALSE(music.isVoicePlaying(0));
  EXPECT_EQ(play(music, 2048), std::vector<int16_t>(4096, 0));
  music.playStream(true);
  const auto again = play(music, 16384);
  EXPECT_EQ(first, again);  // from the very beginning, sample for sample
  // Restarting while it plays also begins again, with nothing of the last run in between.
  play(music, 5000);
  music.playStream(true);
  EXPECT_EQ(play(music, 16384), first);
}

TEST_F(StreamTest, NonVorbisDataIsRefusedWithAMessage) {
  const std::vector<uint8_t> wave = waveFile(2, 44100, sineTone(2, 44100, 441.0, 1000, 8000));
  const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> ogg = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 1000, 8000));
  for (size_t i = 28; i < 80; ++i) ogg[i] = 0;
  for (const std::vector<uint8_t>* bytes :
       {&wave, &text, static_cast<const std::vector<uint8_t>*>(&ogg)}) {
    reportedText = nullptr;
    Sound music;
    EXPECT_FALSE(music.loadStreamFromMemory(bytes->data(), static_cast<int>(bytes->size())));
    ASSERT_NE(reportedText, nullptr);
    EXPECT_STREQ(reportedCaption, "error");
    EXPECT_STREQ(reportedText, "error could not detect ogg file");
    music.playStream(true);  // nothing loaded: nothing happens
    EXPECT_FALSE(music.isVoicePlaying(0));
  }
}

// Reloading or destroying a playing stream waits for its worker, which must never touch the
// object afterwards (the sanitizer builds see any such access).
TEST_F(StreamTest, ReloadAndDestroyWhilePlaying) {
  const auto file = oggVorbisFile(2, 44100, sineTone(2, 44100, 300.0, 40000, 8000));
  const auto sample = waveFile(1, 22050, sineTone(1, 22050, 300.0, 2000, 8000));
  SoundTempFolder folder;
  const std::string samplePath = folder.write("effect.wav", sample);
  Sound keeper;  // keeps the device open while the others come and go
  Mixer& mixer = SoundDevice::get()->getMixer();
  for (int round = 0; round < 6; ++round) {
    auto music = std::make_unique<Sound>();
    ASSERT_TRUE(music->loadStreamFromMemory(file.data(), static_cast<int>(file.size())));
    music->playStream(round % 2 == 0);
    play(*music, 512 * (1 + round * 7));
    switch (round % 3) {
      case 0:
        ASSERT_TRUE(music->loadStreamFromMemory(file.data(), static_cast<int>(file.size())));
        music->playStream(true);
        play(*music, 4096);
        break;
      case 1:
        ASSERT_TRUE(music->loadSample(samplePath.c_str(), 100, false, 2));
        music->playSample();
        break;
      default:
        music->playStream(true);  // restart: the old worker is ended first
        break;
    }
    // Mix on from another thread while the object goes away, as the device does.
    std::thread mixing([&mixer] {
      std::vector<int16_t> part(1024);
      for (int i = 0; i < 50; ++i) mixer.render(part.data(), 512);
    });
    music.reset();
    mixing.join();
  }
}

}  // namespace
