/*
 * Drives a Mixer directly, calling render on the test thread so each output is exact and
 * repeatable. It checks playing once and looping, stopping, volume and pan attenuation, clipping,
 * conversion of rate and channel count to 44100 Hz stereo, and the quarter notifications of ring
 * voices. It also checks which formats the mixer refuses. The render helper always returns
 * interleaved stereo.
 */
#include "media/sound/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "media/sound/quarter_events.h"
#include "tests/media/sound/sound_test_files.h"

namespace {

// Voices take their samples as a shared const vector.
std::shared_ptr<const std::vector<int16_t>> shared(std::vector<int16_t> samples) {
  return std::make_shared<const std::vector<int16_t>>(std::move(samples));
}

std::vector<int16_t> render(Mixer& mixer, int frames) {
  // The output is always two channels, so it holds frames * 2 samples whatever the source format.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.render(out.data(), frames);
  return out;
}

TEST(MixerTest, PlaysOnceOrLoopingAtFullGain) {
  Mixer mixer(44100);
  MixerVoice* voice = mixer.createVoice(2, 44100, shared({1, -1, 2, -2, 3, -3}));
  ASSERT_NE(voice, nullptr);
  // A new voice stays silent until play is called.
  EXPECT_EQ(render(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));  // nothing plays yet

  mixer.play(voice, false);
  // The three frames play, then the remaining two frames are silent and the voice is no longer
  // playing.
  EXPECT_EQ(render(mixer, 5), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 0, 0, 0, 0}));
  EXPECT_FALSE(mixer.isPlaying(voice));

  // The voice is rewound because its position stays at the end after it finishes.
  mixer.setPosition(voice, 0);
  mixer.play(voice, true);
  // Looping wraps within one render: four frames are the three frames, then the first frame again.
  EXPECT_EQ(render(mixer, 4), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 1, -1}));
  EXPECT_EQ(render(mixer, 2), (std::vector<int16_t>{2, -2, 3, -3}));
  EXPECT_TRUE(mixer.isPlaying(voice));
  mixer.stop(voice);
  EXPECT_EQ(render(mixer, 1), (std::vector<int16_t>{0, 0}));
  mixer.destroyVoice(voice);
}

TEST(MixerTest, GainsPanAndClipping) {
  Mixer mixer(44100);
  // Both voices hold a constant level for 100 stereo frames.
  MixerVoice* a = mixer.createVoice(2, 44100, shared(std::vector<int16_t>(200, 10000)));
  MixerVoice* b = mixer.createVoice(2, 44100, shared(std::vector<int16_t>(200, 30000)));
  mixer.play(a, true);

  const struct {
    // volume and pan are in hundredths of a dB, and a negative pan attenuates the right channel.
    // For example, volume -600 with pan 600 gives a left of 10000 × 10^(-1200/2000) ≈ 2512 and a
    // right of 5012.
    int volume, pan, left, right;
  } cases[] = {
      {0, 0, 10000, 10000}, {-600, 0, 5012, 5012},  {-10000, 0, 0, 0},       {0, -10000, 10000, 0},
      {0, 10000, 0, 10000}, {0, -600, 10000, 5012}, {-600, 600, 2512, 5012},
  };
  for (const auto& c : cases) {
    mixer.setAttenuation(a, c.volume, c.pan);
    const auto out = render(mixer, 4);
    // Samples 6 and 7 are the left and right of the fourth frame.
    EXPECT_NEAR(out[6], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[7], c.right, 1) << c.volume << " " << c.pan;
  }

  // Two loud voices add up and clip instead of wrapping round.
  mixer.setAttenuation(a, 0, 0);
  mixer.play(b, true);
  const auto out = render(mixer, 2);
  // 10000 + 30000 exceeds 32767, so the sum is clamped to 32767 rather than wrapping negative.
  EXPECT_EQ(out[0], 32767);
}

TEST(MixerTest, ConvertsRateAndChannels) {
  // Half a second of a 441 Hz tone in each source format comes out as half a second of 441 Hz.
  const struct {
    int channels, rate;
  } formats[] = {{1, 22050}, {2, 22050}, {1, 44100}, {2, 48000}, {1, 11025}};
  for (const auto& f : formats) {
    SCOPED_TRACE(testing::Message() << f.channels << " channels at " << f.rate);
    Mixer mixer(44100);
    MixerVoice* voice = mixer.createVoice(
        f.channels, f.rate, shared(sineTone(f.channels, f.rate, 441.0, f.rate / 2, 8000)));
    ASSERT_NE(voice, nullptr);
    mixer.play(voice, false);
    std::vector<int16_t> all;
    // Up to 60 × 512 = 30720 frames are rendered, more than the 22050 that half a second needs at
    // 44100 Hz.
    for (int i = 0; i < 60 && mixer.isPlaying(voice); ++i) {
      const auto part = render(mixer, 512);
      all.insert(all.end(), part.begin(), part.end());
    }
    EXPECT_FALSE(mixer.isPlaying(voice));
    size_t lastSound = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      // Dividing the sample index by 2 turns it into a frame index.
      if (all[i] != 0) lastSound = i / 2;
    }
    EXPECT_NEAR(static_cast<double>(lastSound), 22050.0, 200.0);
    // Half a second of 441 Hz holds 220.5 periods, which give 441 sign changes on each channel.
    EXPECT_NEAR(zeroCrossings(all, 0), 441, 4);
    EXPECT_NEAR(zeroCrossings(all, 1), 441, 4);
  }
}

TEST(MixerTest, RingRaisesANotificationOnEnteringEachQuarter) {
  for (const int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    Mixer mixer(44100);
    QuarterEvents events;
    // A ring of 65536 bytes holds four quarters of 16384 bytes each.
    MixerVoice* ring = mixer.createRingVoice(channels, 44100, 65536, &events);
    ASSERT_NE(ring, nullptr);
    // A quarter holds 16384 / (2 bytes × channels) frames: 8192 in mono, 4096 in stereo.
    const int quarterFrames = 16384 / (2 * channels);
    std::vector<int16_t> data(static_cast<size_t>(quarterFrames) * channels, 1234);
    // Writes one quarter of data at byte 16384, which is the second quarter; the other quarters
    // stay silent.
    mixer.writeRing(ring, 16384, data.data(), 16384);
    mixer.play(ring, true);
    using std::chrono::milliseconds;

    render(mixer, 16);  // entering quarter 0 at the start
    EXPECT_TRUE(events.wait(0, milliseconds(0)));
    EXPECT_FALSE(events.wait(1, milliseconds(0)));
    EXPECT_FALSE(events.idle());
    // Marking the notification handled makes the events idle again.
    events.finished();
    EXPECT_TRUE(events.idle());

    std::vector<int16_t> out;
    for (int quarter = 1; quarter <= 4; ++quarter) {
      std::vector<int16_t> part;
      // Mono goes through the converter, which reads a little ahead: render until it fires.
      for (int i = 0; i < 200 && events.idle(); ++i) {
        part = render(mixer, 256);
        out.insert(out.end(), part.begin(), part.end());
      }
      // After quarter 3 the looping ring wraps, so the fourth notification is for quarter 0.
      EXPECT_TRUE(events.wait(quarter % 4, milliseconds(0))) << quarter;
      events.finished();
    }
    // The second quarter holds the written data (on both output channels); the rest is silent.
    int loud = 0;
    for (int16_t s : out) loud += s != 0;
    // Expects one quarter's frames on both output channels, within 128 samples to allow for the
    // converter's read-ahead.
    EXPECT_NEAR(loud, 2 * quarterFrames, 2 * 64);
  }
}

TEST(MixerTest, RefusesFormatsItCannotPlay) {
  Mixer mixer(44100);
  // Three channels, a rate of 0 and null data each make createVoice return null.
  EXPECT_EQ(mixer.createVoice(3, 44100, shared({0, 0, 0})), nullptr);
  EXPECT_EQ(mixer.createVoice(2, 0, shared({0, 0})), nullptr);
  EXPECT_EQ(mixer.createVoice(2, 44100, nullptr), nullptr);
  // An empty sample plays and ends at once.
  MixerVoice* empty = mixer.createVoice(1, 22050, shared({}));
  ASSERT_NE(empty, nullptr);
  mixer.play(empty, true);
  EXPECT_EQ(render(mixer, 4), std::vector<int16_t>(8, 0));
  EXPECT_FALSE(mixer.isPlaying(empty));
}

}  // namespace
