#include "tools/audio/loop_mix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using audiogen::EchoSettings;
using audiogen::LoopMix;
using audiogen::Reverb;
using audiogen::StereoBuffer;

double energy(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return sum;
}

const EchoSettings kNoEcho{.delayFrames = 100, .feedback = 0.0f, .level = 0.0f};

TEST(LoopMix, VoicePastTheEndContinuesAtTheStart) {
  LoopMix mix(100);
  mix.add(95, std::vector<float>(10, 0.5f), 1.0f, 0.0f, 0.0f, 0.0f);
  StereoBuffer out = mix.mixdown(Reverb(0.5, 0.5, 0.5), 0.0f, kNoEcho, 0.8f);
  for (size_t i = 0; i < 100; ++i) {
    bool covered = i >= 95 || i < 5;
    EXPECT_FLOAT_EQ(out.left[i], covered ? 0.8f : 0.0f) << i;
    EXPECT_FLOAT_EQ(out.right[i], out.left[i]) << i;  // centre pan
  }
}

TEST(LoopMix, StartBeyondTheLoopIsTakenModuloItsLength) {
  LoopMix mix(100);
  mix.add(250, {1.0f}, 1.0f, 0.0f, 0.0f, 0.0f);
  StereoBuffer out = mix.mixdown(Reverb(0.5, 0.5, 0.5), 0.0f, kNoEcho, 1.0f);
  EXPECT_GT(out.left[50], 0.0f);
  EXPECT_EQ(energy(out.left, 0, 100), static_cast<double>(out.left[50]) * out.left[50]);
}

TEST(LoopMix, PanMovesTheVoiceBetweenChannelsAtEqualPower) {
  struct Case {
    float pan;
    float left, right;
  };
  const float half = static_cast<float>(std::sqrt(0.5));
  for (Case c : {Case{-1.0f, 1.0f, 0.0f}, Case{0.0f, half, half}, Case{1.0f, 0.0f, 1.0f}}) {
    LoopMix mix(10);
    mix.add(0, {1.0f}, 1.0f, c.pan, 0.0f, 0.0f);
    // A second, centred voice elsewhere fixes the scale of the mixdown.
    mix.add(5, {1.0f}, 1.0f / half, 0.0f, 0.0f, 0.0f);
    StereoBuffer out = mix.mixdown(Reverb(0.5, 0.5, 0.5), 0.0f, kNoEcho, 1.0f);
    EXPECT_NEAR(out.left[0], c.left, 1e-5) << c.pan;
    EXPECT_NEAR(out.right[0], c.right, 1e-5) << c.pan;
  }
}

TEST(LoopMix, ReverbTailOfTheEndRingsOnIntoTheStart) {
  const size_t frames = 20000;
  LoopMix mix(frames);
  mix.add(frames - 10, {1.0f}, 1.0f, 0.0f, 1.0f, 0.0f);
  StereoBuffer out = mix.mixdown(Reverb(1.0, 0.8, 0.3), 1.0f, kNoEcho, 1.0f);
  // The first echoes of the room arrive a few thousand frames after the impulse, which with
  // the wrap is near the start of the loop, far from the impulse itself.
  EXPECT_GT(energy(out.left, 0, 8000), 1e-6);
  EXPECT_GT(energy(out.right, 0, 8000), 1e-6);
}

TEST(LoopMix, EchoWrapsAroundAndBouncesBetweenSides) {
  const size_t frames = 20000;
  LoopMix mix(frames);
  mix.add(19000, {1.0f}, 1.0f, 0.0f, 0.0f, 1.0f);
  StereoBuffer out = mix.mixdown(Reverb(0.5, 0.5, 0.5), 0.0f,
                                 {.delayFrames = 5000, .feedback = 0.5f, .level = 1.0f}, 1.0f);
  // First repeat on the left 5000 frames later (past the end), the second on the right.
  EXPECT_GT(std::fabs(out.left[4000]), 0.05f);
  EXPECT_EQ(out.right[4000], 0.0f);
  EXPECT_GT(energy(out.right, 8990, 9010), 1e-4);
  EXPECT_LT(energy(out.left, 8990, 9010), 1e-12);
}

}  // namespace
