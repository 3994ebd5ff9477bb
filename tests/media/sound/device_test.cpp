/*
 * Plays an effect and a looping music stream through the real SDL audio device and watches the
 * mixed output from the device's own thread. An observer on the mixer records the loudest sample
 * and the number of frames rendered. Each check polls for up to ten seconds. The observer is
 * removed at the end so the device stops calling it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "media/sound/sound.h"
#include "media/sound/sound_device.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

// The real SDL audio device (the dummy driver in CI) pulls from the mixer on its own thread.
TEST(SoundDeviceTest, EffectAndMusicReachTheDevice) {
  SoundTempFolder folder;
  const std::string effect =
      folder.write("beep.ogg", oggVorbisFile(1, 22050, sineTone(1, 22050, 600.0, 4000, 9000)));
  const auto music = oggVorbisFile(2, 44100, sineTone(2, 44100, 441.0, 44100, 6000));

  Sound sound;
  Sound stream;
  ASSERT_NE(SoundDevice::get(), nullptr);
  // These are static so the capture-less observer can reach them, and atomic because the device
  // thread writes them while the test thread reads them.
  static std::atomic<int> loudest{0};
  static std::atomic<long> frames{0};
  SoundDevice::get()->getMixer().setObserver([](const int16_t* out, int count) {
    // count is in frames and the output is interleaved stereo, so each call delivers 2 * count
    // samples.
    for (int i = 0; i < 2 * count; ++i) loudest = std::max(loudest.load(), std::abs(int{out[i]}));
    frames += count;
  });
  auto waitFor = [&](auto condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  };
  EXPECT_TRUE(waitFor([&] { return frames > 0; }));  // the device runs
  // Before anything plays, the device output is silent.
  EXPECT_EQ(loudest, 0);

  ASSERT_TRUE(sound.loadSample(effect.c_str(), 100, false, 3));
  sound.playSample();
  EXPECT_TRUE(waitFor([&] { return loudest > 5000; }));

  loudest = 0;
  ASSERT_TRUE(stream.loadStreamFromMemory(music.data(), static_cast<int>(music.size())));
  stream.setVolume(100);
  stream.playStream(true);
  EXPECT_TRUE(waitFor([&] { return loudest > 3000; }));
  stream.stopStream();
  SoundDevice::get()->getMixer().setObserver(nullptr);
}

}  // namespace
