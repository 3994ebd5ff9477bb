/*
 * Tests the Ogg Vorbis encoder by encoding synthetic stereo sine buffers and decoding the bytes
 * back with decodeOgg. The decoded audio is checked for sample rate, channel count, exact frame
 * count, pitch and level on each channel. Further tests check that two encodes give identical
 * bytes with the given serial number, and that over-range input is clamped. sinePair builds the
 * inputs, and measuredFrequency and rms measure what comes back.
 */
#include "tools/audio/ogg_vorbis_encoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/audio/ogg_decoder.h"

namespace {

using audiogen::kSampleRate;
using audiogen::StereoBuffer;

// Each channel gets its own sine sampled at kSampleRate, so the left and right pitches can be told
// apart after decoding.
StereoBuffer sinePair(size_t frames, double leftHz, double rightHz, float amplitude) {
  StereoBuffer b(frames);
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    b.left[i] = amplitude * static_cast<float>(std::sin(2.0 * audiogen::kPi * leftHz * t));
    b.right[i] = amplitude * static_cast<float>(std::sin(2.0 * audiogen::kPi * rightHz * t));
  }
  return b;
}

// Frequency from the count of upward zero crossings.
double measuredFrequency(const std::vector<float>& x, long rate) {
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++crossings;
  }
  // Divides the crossings by the duration: 440 Hz over 1.5 s gives about 660 crossings, and 660 *
  // rate / (1.5 * rate) = 440. Missing one crossing shifts the result by about 0.67 Hz, which the
  // 2 Hz tolerance absorbs.
  return crossings * static_cast<double>(rate) / static_cast<double>(x.size());
}

double rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (float v : x) sum += static_cast<double>(v) * v;
  // An empty channel gives 0 rather than a division by zero.
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

TEST(OggVorbisEncoder, RoundTripKeepsRateChannelsPitchAndLevel) {
  StereoBuffer in = sinePair(kSampleRate * 3 / 2, 440.0, 660.0, 0.5f);
  DecodedAudio out = decodeOgg(audiogen::encodeOggVorbis(in, 0.3f, 7, "test"));
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.rate, kSampleRate);
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.frames(), in.frames());
  // The left channel stays left: 440 Hz there, 660 Hz on the right.
  EXPECT_NEAR(measuredFrequency(out.samples[0], out.rate), 440.0, 2.0);
  EXPECT_NEAR(measuredFrequency(out.samples[1], out.rate), 660.0, 2.0);
  // A sine of amplitude A has RMS A/√2, so 0.5 gives about 0.354.
  EXPECT_NEAR(rms(out.samples[0]), 0.5 / std::sqrt(2.0), 0.02);
  EXPECT_NEAR(rms(out.samples[1]), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(OggVorbisEncoder, DecodedLengthIsExactlyTheInputLength) {
  // Lengths around the encoder's 4096-frame feeding chunks, and the empty buffer.
  for (size_t frames :
       {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{44100}}) {
    SCOPED_TRACE(frames);
    DecodedAudio out = decodeOgg(
        audiogen::encodeOggVorbis(sinePair(frames, 300.0, 300.0, 0.3f), 0.3f, 1, "length"));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.frames(), frames);
  }
}

TEST(OggVorbisEncoder, SameInputGivesSameBytesAndTheSerialIsFixed) {
  StereoBuffer in = sinePair(20000, 500.0, 750.0, 0.4f);
  std::vector<uint8_t> first = audiogen::encodeOggVorbis(in, 0.4f, 1234, "same");
  std::vector<uint8_t> second = audiogen::encodeOggVorbis(in, 0.4f, 1234, "same");
  EXPECT_EQ(first, second);
  // The serial number sits in every page header at offset 14, little-endian.
  ASSERT_GT(first.size(), 18u);
  // The top byte is cast to uint32_t before the shift by 24, so the promoted int is not shifted
  // into its sign bit.
  uint32_t serial =
      first[14] | first[15] << 8 | first[16] << 16 | static_cast<uint32_t>(first[17]) << 24;
  EXPECT_EQ(serial, 1234u);
}

TEST(OggVorbisEncoder, SamplesBeyondFullScaleAreClampedBeforeEncoding) {
  // A square wave at twice full scale must come out as a full-scale square, not wrapped.
  StereoBuffer in(kSampleRate / 2);
  for (size_t i = 0; i < in.frames(); ++i) {
    // A square wave that flips between +2 and -2 every 100 frames.
    in.left[i] = in.right[i] = (i / 100) % 2 == 0 ? 2.0f : -2.0f;
  }
  DecodedAudio out = decodeOgg(audiogen::encodeOggVorbis(in, 0.4f, 2, "loud"));
  ASSERT_TRUE(out.ok);
  // A full-scale square has RMS 1. An unclamped one would measure near 2.
  EXPECT_NEAR(rms(out.samples[0]), 1.0, 0.1);
}

}  // namespace
