#pragma once

// Small building blocks of the sound generator: a deterministic noise source, table oscillators,
// envelopes, filters, a stereo reverb and the stereo sample buffer the effects and the music are
// rendered into. Everything runs at one fixed rate and gives the same numbers on every run.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audiogen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Two channels of float samples, nominally within -1..1.
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  StereoBuffer() = default;
  explicit StereoBuffer(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t frames() const { return left.size(); }
};

// xorshift32: the same sequence on every platform and compiler, unlike the standard
// distributions.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  uint32_t state_;
};

constexpr int kSineTableSize = 4096;

// One turn of a sine in kSineTableSize steps, with the first value repeated at the end.
const std::array<float, kSineTableSize + 1>& sineTable();

// Sine of a phase given in cycles (1.0 = one turn), from the table with linear interpolation.
// Inline: the voices call it for nearly every sample they make.
inline float sineCycles(double phase) {
  double p = (phase - std::floor(phase)) * kSineTableSize;
  int index = static_cast<int>(p);
  if (index >= kSineTableSize) index = kSineTableSize - 1;
  float frac = static_cast<float>(p - index);
  const auto& t = sineTable();
  return t[index] + (t[index + 1] - t[index]) * frac;
}

// Band-limited sawtooth and square (polyBLEP) for a phase in [0, 1) advancing by `step` cycles.
float sawBlep(double phase, double step);
float squareBlep(double phase, double step);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(double midi);

// Parses a note name such as "C4", "F#5" or "Bb3" into its MIDI number; -1 when malformed.
int parseNote(const char* text, size_t length);

// State-variable filter with trapezoidal integration: stable at any cutoff and resonance.
class StateVariableFilter {
 public:
  // cutoff in Hz, resonance q from 0.5 (soft) upwards.
  void set(double cutoff, double q);
  float lowpass(float in);
  float highpass(float in);
  float bandpass(float in);

 private:
  void tick(float in);
  double g_ = 0.0, k_ = 2.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
  double low_ = 0.0, band_ = 0.0, high_ = 0.0;
};

// Stereo room: parallel damped feedback combs followed by series all-passes, with different
// delay lengths on the two sides for width.
class Reverb {
 public:
  // size scales the delay lengths (1.0 = medium room), feedback sets the tail length, damping
  // (0..1) darkens the tail.
  Reverb(double size, double feedback, double damping);
  void process(float inLeft, float inRight, float& outLeft, float& outRight);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  float comb(Comb& c, float in);
  static float allPass(AllPass& a, float in);
  std::vector<Comb> combs_[2];
  std::vector<AllPass> allPasses_[2];
  float feedback_;
  float damping_;
};

// Adds a reverberated copy of `send` to `out`, treating both as one loop that repeats forever:
// the end of the loop runs through the reverb first, so its tail rings on into the beginning.
// (Tails longer than eight seconds are cut there; the rooms used die away well before.)
void addLoopedReverb(const StereoBuffer& send, StereoBuffer& out, Reverb reverb, float wet);

// Adds an echo of `send` to `out` over a loop, wrapping like addLoopedReverb: the input goes
// to the left line and bounces between the sides (delays in frames for each side), losing
// `feedback` and some treble on each bounce.
void addLoopedEcho(const StereoBuffer& send, StereoBuffer& out, size_t delayLeft, size_t delayRight,
                   float feedback, float level);

// Largest absolute sample of both channels.
float peakOf(const StereoBuffer& buffer);

// Scales the buffer so that its peak is `target` (a silent buffer stays silent).
void normalise(StereoBuffer& buffer, float target);

// Short fades at both ends (seconds), so that a sound never starts or stops with a click.
void fadeEnds(StereoBuffer& buffer, double fadeIn, double fadeOut);

}  // namespace audiogen
