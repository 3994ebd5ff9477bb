/*
 * Tests sample playback through Sound, with the SoundDevice in manual output mode so the mixer
 * renders only when the fixture's render is called. Sound objects keep the device open: it exists
 * from the first Sound to the last. The tests cover volume and pan mapped through the attenuation
 * tables, clamping of the copy count, round-robin use of copies, restarting, pitch after rate
 * conversion, loads that fail and running with no device at all. SetUp and TearDown switch manual
 * mode on and off for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "media/sound/sound.h"
#include "media/sound/sound_device.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

// Samples on a device whose mixer renders only when the test asks.
class SampleTest : public ::testing::Test {
 protected:
  void SetUp() override { SoundDevice::setManualOutputForTesting(true); }
  void TearDown() override { SoundDevice::setManualOutputForTesting(false); }

  std::vector<int16_t> render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    SoundDevice::get()->getMixer().render(out.data(), frames);
    return out;
  }
  // A WAVE sample of a constant level, long enough not to end during a test.
  std::string levelFile(int16_t level) {
    // Writes 2 × 44100 samples of stereo, one second; each call overwrites the same level.wav.
    return folder.write("level.wav", waveFile(2, 44100, std::vector<int16_t>(2 * 44100, level)));
  }
  SoundTempFolder folder;
};

TEST_F(SampleTest, DeviceOpensWithTheFirstSoundAndClosesWithTheLast) {
  // No device exists before the first Sound.
  EXPECT_EQ(SoundDevice::get(), nullptr);
  {
    Sound first;
    ASSERT_NE(SoundDevice::get(), nullptr);
    // The device's lookups return the same values as the tables: -831 at volume 50, and -10000 at
    // pan index 0.
    EXPECT_EQ(SoundDevice::get()->volumeAttenuation(50), -831);
    EXPECT_EQ(SoundDevice::get()->panAttenuation(0), -10000);
    {
      Sound second;
      // A new Sound starts at volume 80 with one voice.
      EXPECT_EQ(first.getVolume(), 80);
      EXPECT_EQ(first.getVoiceCount(), 1);
    }
    // Destroying the second Sound leaves the device open while the first Sound still exists.
    EXPECT_NE(SoundDevice::get(), nullptr);
  }
  EXPECT_EQ(SoundDevice::get(), nullptr);
}

TEST_F(SampleTest, VolumeIsClampedAndFollowedByTheMix) {
  Sound sound;
  ASSERT_TRUE(sound.loadSample(levelFile(20000).c_str(), 100, true, 1));
  sound.playSample();
  // volume -> expected level: V[trunc(v)] clamped to V[99] at the top.
  const struct {
    // set is the value passed in and stored is what setVolume returns after clamping to 0..100.
    // level is 20000 × 10^(attenuation/2000); 100 uses -12 as the comment above gives, and 0 or
    // below is silent.
    int set, stored;
    double level;
  } cases[] = {
      {150, 100, 20000 * std::pow(10.0, -12 / 2000.0)},
      {100, 100, 20000 * std::pow(10.0, -12 / 2000.0)},
      {50, 50, 20000 * std::pow(10.0, -831 / 2000.0)},
      {1, 1, 20000 * std::pow(10.0, -5522 / 2000.0)},
      {0, 0, 0.0},
      {-5, 0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sound.setVolume(c.set), c.stored);
    EXPECT_EQ(sound.getVolume(), c.stored);
    const auto out = render(64);
    // Samples 100 and 101 are the left and right of frame 50.
    EXPECT_NEAR(out[100], c.level, 1.0) << c.set;
    EXPECT_NEAR(out[101], c.level, 1.0) << c.set;
  }
}

TEST_F(SampleTest, PanMovesTheSoundBetweenChannels) {
  Sound sound;
  ASSERT_TRUE(sound.loadSample(levelFile(10000).c_str(), 100, true, 1));
  sound.setVolume(100);
  sound.playSample();
  // At volume 100 the attenuation is -12, so full ≈ 10000 × 0.986 ≈ 9862.
  const double full = 10000 * std::pow(10.0, -12 / 2000.0);
  const struct {
    int pan;
    // A pan of p uses table index p + 100. For example, -50 uses -1505, which keeps the left full
    // and lowers the right by 10^(-1505/2000).
    double left, right;
  } cases[] = {
      {0, full, full},
      {-100, full, 0.0},
      {100, 0.0, full},
      {-50, full, full * std::pow(10.0, -1505 / 2000.0)},
      {50, full * std::pow(10.0, -1505 / 2000.0), full},
      {101, 0.0, full},  // outside the range counts as fully right
      {-300, 0.0, full},
  };
  for (const auto& c : cases) {
    sound.setPan(c.pan);
    const auto out = render(16);
    // Samples 10 and 11 are the left and right of frame 5.
    EXPECT_NEAR(out[10], c.left, 1.0) << c.pan;
    EXPECT_NEAR(out[11], c.right, 1.0) << c.pan;
  }
  // A new load centres the pan again.
  ASSERT_TRUE(sound.loadSample(levelFile(10000).c_str(), 100, true, 1));
  sound.playSample();
  const auto out = render(16);
  EXPECT_EQ(out[10], out[11]);
}

TEST_F(SampleTest, CopiesAreClampedAndUsedInTurn) {
  const std::string path = levelFile(1000);
  Sound sound;
  // Asked counts are clamped to 1..9, so 20 gives 9 and both 0 and -4 give 1.
  const struct { int asked, got; } counts[] = {{20, 9}, {9, 9}, {3, 3}, {1, 1}, {0, 1}, {-4, 1}};
  for (const auto& c : counts) {
    ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, c.asked));
    EXPECT_EQ(sound.getVoiceCount(), c.got) << c.asked;
  }

  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 3));
  // Play i uses voice i % 3, so afterwards getNextVoice names the following voice, (i + 1) % 3.
  const int expected[10] = {1, 2, 0, 1, 2, 0, 1, 2, 0, 1};
  for (int i = 0; i < 10; ++i) {
    sound.playSample();
    EXPECT_EQ(sound.getNextVoice(), expected[i]) << i;
    EXPECT_TRUE(sound.isVoicePlaying(expected[i]));
  }
  // Three copies sound together: three times the level of one.
  const auto out = render(8);
  // All three copies are playing, so the output is 3 × 1000 × 10^(-12/2000), about 2958.
  EXPECT_NEAR(out[0], 3 * 1000 * std::pow(10.0, -12 / 2000.0), 2.0);
  sound.stopSample();
  for (int v = 0; v < 3; ++v) EXPECT_FALSE(sound.isVoicePlaying(v));
  EXPECT_EQ(render(8), std::vector<int16_t>(16, 0));
}

TEST_F(SampleTest, PlayingAgainRestartsFromTheBeginning) {
  // A ramp shows where in the sample the mix is.
  std::vector<int16_t> ramp;
  // The left channel holds the frame index and the right stays 0, so the output shows the
  // position.
  for (int i = 0; i < 4000; ++i) ramp.insert(ramp.end(), {static_cast<int16_t>(i), 0});
  Sound sound;
  ASSERT_TRUE(
      sound.loadSample(folder.write("ramp.wav", waveFile(2, 44100, ramp)).c_str(), 100, false, 1));
  sound.setVolume(100);
  sound.playSample();
  render(1000);
  // Playing again after 1000 frames starts from frame 0 rather than carrying on from 1000.
  sound.playSample();
  const auto out = render(4);
  // Samples 2 and 6 are the left of frames 1 and 3, which hold about 1 and 3 after the slight gain
  // below 1.
  EXPECT_NEAR(out[2], 1, 1);
  EXPECT_NEAR(out[6], 3, 1);
  // Played once: silent after its end.
  render(4000);
  EXPECT_FALSE(sound.isVoicePlaying(0));
  EXPECT_EQ(render(4), std::vector<int16_t>(8, 0));
}

TEST_F(SampleTest, OggSamplePlaysAtItsPitch) {
  // A mono 22050 Hz effect of 441 Hz, half a second: 441 sign changes on both channels.
  const std::string path =
      folder.write("tone.ogg", oggVorbisFile(1, 22050, sineTone(1, 22050, 441.0, 11025, 9000)));
  Sound sound;
  // Two copies are loaded but only one is played, so only one copy sounds.
  ASSERT_TRUE(sound.loadSample(path.c_str(), 100, false, 2));
  sound.playSample();
  std::vector<int16_t> all;
  // 50 × 512 = 25600 frames are rendered, enough for half a second converted to 22050 frames at
  // 44100 Hz.
  for (int i = 0; i < 50; ++i) {
    const auto part = render(512);
    all.insert(all.end(), part.begin(), part.end());
  }
  EXPECT_NEAR(zeroCrossings(all, 0), 441, 4);
  EXPECT_NEAR(zeroCrossings(all, 1), 441, 4);
}

TEST_F(SampleTest, FailedLoadsLeaveTheObjectEmpty) {
  std::vector<uint8_t> noData = waveFile(1, 22050, {1, 2, 3, 4});
  // Byte 36 is the first letter of the "data" tag, so the file has no data chunk.
  noData[36] = 'X';
  std::vector<uint8_t> badOgg = oggVorbisFile(1, 22050, sineTone(1, 22050, 441.0, 4000, 9000));
  // XOR with 0x33 changes each of the first 120 bytes, enough to spoil the headers.
  for (size_t i = 0; i < 120 && i < badOgg.size(); ++i) badOgg[i] ^= 0x33;
  // Also covers files whose content does not match their extension; these must be refused as well.
  const std::string paths[] = {
      folder.file("missing.ogg"),
      folder.file("missing.wav"),
      folder.write("nodata.wav", noData),
      folder.write("corrupt.ogg", badOgg),
      folder.write("wave-named.ogg", waveFile(1, 22050, {1, 2, 3, 4})),
      folder.write("vorbis-named.wav", oggVorbisFile(1, 22050, sineTone(1, 22050, 441, 900, 900))),
  };
  Sound sound;
  for (const std::string& path : paths) {
    // A good sample is loaded first, so each failed load must also drop what was loaded before.
    ASSERT_TRUE(sound.loadSample(levelFile(5000).c_str(), 100, true, 2));
    EXPECT_FALSE(sound.loadSample(path.c_str(), 100, true, 2)) << path;
    sound.playSample();
    EXPECT_FALSE(sound.isVoicePlaying(0));
    EXPECT_FALSE(sound.isVoicePlaying(1));
    EXPECT_EQ(render(8), std::vector<int16_t>(16, 0)) << path;
  }
  // A null path fails without being opened.
  EXPECT_FALSE(sound.loadSample(nullptr, 100, false, 1));
}

TEST_F(SampleTest, WithoutADeviceEverythingIsANoOpAndTheNextSoundRetries) {
  // Leaves manual mode so that a real device open is tried, and an unknown SDL driver name makes
  // that open fail.
  SoundDevice::setManualOutputForTesting(false);
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    Sound silent;
    EXPECT_EQ(SoundDevice::get(), nullptr);
    EXPECT_FALSE(silent.loadSample(levelFile(100).c_str(), 100, false, 1));
    silent.playSample();
    silent.playStream(true);
    silent.stopStream();
    // Without a device, setVolume still stores and returns the volume.
    EXPECT_EQ(silent.setVolume(40), 40);

    SoundDevice::setManualOutputForTesting(true);
    Sound retried;
    // With manual mode back on, creating the next Sound tries the device again and succeeds.
    EXPECT_NE(SoundDevice::get(), nullptr);
  }
  // Once both Sounds are gone, the device is closed again.
  EXPECT_EQ(SoundDevice::get(), nullptr);
  // Restores the environment variable as it was, or removes it if it was unset.
  if (saved != nullptr) {
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
