/*
 * Signal-processing primitives of the generator, all at the fixed 44.1 kHz rate. Oscillators
 * either read a sine table built once or subtract polyBLEP corrections from naive saw and square
 * waves. The filter and the reverb keep state between calls and process one sample per call. The
 * looped reverb and echo first run silently over the loop's end, so their tails carry into its
 * start.
 */
#include "tools/audio/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audiogen {

const std::array<float, kSineTableSize + 1>& sineTable() {
  // Built on the first call only; the extra last entry lets sineCycles read index + 1 without
  // wrapping.
  static const std::array<float, kSineTableSize + 1> table = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) {
      t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineTableSize));
    }
    return t;
  }();
  return table;
}

namespace {

// How much of the end of a loop runs through a room or an echo before its start: long enough
// for any tail to die away (the whole loop if it is shorter).
size_t loopPrimeFrames(size_t loopFrames) {
  return std::min(loopFrames, static_cast<size_t>(8 * kSampleRate));
}

// The correction that removes the step of a naive waveform at a discontinuity.
double blep(double t, double dt) {
  // With x = t / dt, just after the wrap this gives 2x − x² − 1, rising from −1 to 0; just before
  // it, (x + 1)², rising from 0 to 1. The saw's jump therefore meets at 0 from both sides.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float sawBlep(double phase, double step) {
  return static_cast<float>(2.0 * phase - 1.0 - blep(phase, step));
}

// The falling edge at 0.5 is corrected by shifting the phase half a turn; at phase 0, the naive +1
// plus blep −1 gives 0.
float squareBlep(double phase, double step) {
  double v = phase < 0.5 ? 1.0 : -1.0;
  double shifted = phase + 0.5;
  if (shifted >= 1.0) shifted -= 1.0;
  return static_cast<float>(v + blep(phase, step) - blep(shifted, step));
}

double noteFrequency(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Needs an upper-case letter, an optional # or b, then digits giving an octave from 0 to 9.
// Example: "F#5" gives semitone 6, so 12 × (5 + 1) + 6 = 78.
int parseNote(const char* text, size_t length) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (length < 2) return -1;
  char letter = text[0];
  if (letter < 'A' || letter > 'G') return -1;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= length) return -1;
  int octave = 0;
  for (; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    octave = octave * 10 + (text[i] - '0');
  }
  if (octave > 9) return -1;
  return 12 * (octave + 1) + semitone;
}

void StateVariableFilter::set(double cutoff, double q) {
  // The clamp keeps the tan argument below π/2, where tan would blow up; q must be above zero
  // because k_ is its inverse.
  cutoff = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
  g_ = std::tan(kPi * cutoff / kSampleRate);
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// Each output call runs tick once, so asking for two outputs of the same input advances the filter
// by two samples.
void StateVariableFilter::tick(float in) {
  double v3 = in - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = in - k_ * v1 - v2;
}

float StateVariableFilter::lowpass(float in) {
  tick(in);
  return static_cast<float>(low_);
}

float StateVariableFilter::highpass(float in) {
  tick(in);
  return static_cast<float>(high_);
}

float StateVariableFilter::bandpass(float in) {
  tick(in);
  return static_cast<float>(band_);
}

// The right side's lines are 23 frames longer; with size 0.6 the first comb is 618 frames on the
// left and 632 on the right. size must leave every line at least one frame long.
Reverb::Reverb(double size, double feedback, double damping)
    : feedback_(static_cast<float>(feedback)), damping_(static_cast<float>(damping)) {
  // Unrelated lengths, so that the echoes never line up into a pitch.
  static const int kCombLengths[6] = {1031, 1163, 1289, 1423, 1559, 1621};
  static const int kAllPassLengths[2] = {331, 127};
  for (int side = 0; side < 2; ++side) {
    int spread = side * 23;
    for (int length : kCombLengths) {
      Comb c;
      c.line.assign(static_cast<size_t>((length + spread) * size), 0.0f);
      combs_[side].push_back(std::move(c));
    }
    for (int length : kAllPassLengths) {
      AllPass a;
      a.line.assign(static_cast<size_t>((length + spread) * size), 0.0f);
      allPasses_[side].push_back(std::move(a));
    }
  }
}

float Reverb::comb(Comb& c, float in) {
  float out = c.line[c.pos];
  // One-pole lowpass in the feedback path: damping 0 passes the sample unchanged, and higher
  // values darken the tail.
  c.store = out * (1.0f - damping_) + c.store * damping_;
  c.line[c.pos] = in + c.store * feedback_;
  if (++c.pos == c.line.size()) c.pos = 0;
  return out;
}

float Reverb::allPass(AllPass& a, float in) {
  float delayed = a.line[a.pos];
  a.line[a.pos] = in + delayed * 0.5f;
  if (++a.pos == a.line.size()) a.pos = 0;
  return delayed - in;
}

void Reverb::process(float inLeft, float inRight, float& outLeft, float& outRight) {
  float in = (inLeft + inRight) * 0.5f;
  float sums[2] = {0.0f, 0.0f};
  for (int side = 0; side < 2; ++side) {
    for (Comb& c : combs_[side]) sums[side] += comb(c, in);
    // Averages the combs; process returns only the wet signal.
    sums[side] /= static_cast<float>(combs_[side].size());
    for (AllPass& a : allPasses_[side]) sums[side] = allPass(a, sums[side]);
  }
  outLeft = sums[0];
  outRight = sums[1];
}

// reverb comes by value, so priming leaves the caller's object untouched and each call starts from
// the state it was given.
void addLoopedReverb(const StereoBuffer& send, StereoBuffer& out, Reverb reverb, float wet) {
  size_t n = send.frames();
  // Priming with the end of the loop puts its ringing tail into the room before the start.
  for (size_t i = n - loopPrimeFrames(n); i < n; ++i) {
    float l, r;
    reverb.process(send.left[i], send.right[i], l, r);
  }
  for (size_t i = 0; i < n; ++i) {
    float l, r;
    reverb.process(send.left[i], send.right[i], l, r);
    out.left[i] += wet * l;
    out.right[i] += wet * r;
  }
}

void addLoopedEcho(const StereoBuffer& send, StereoBuffer& out, size_t delayLeft, size_t delayRight,
                   float feedback, float level) {
  std::vector<float> lineLeft(delayLeft, 0.0f), lineRight(delayRight, 0.0f);
  size_t posLeft = 0, posRight = 0;
  float dampLeft = 0.0f, dampRight = 0.0f;
  size_t n = send.frames();
  size_t prime = loopPrimeFrames(n);
  // The first `prime` frames run over the end of the loop and only fill the delay lines.
  for (size_t k = 0; k < prime + n; ++k) {
    // Example: n = 100000 gives prime = 100000, so k = 0..99999 is the silent run-up over frames
    // 0..99999 and the rest repeats those frames with output.
    size_t i = k < prime ? n - prime + k : k - prime;
    float echoLeft = lineLeft[posLeft];
    float echoRight = lineRight[posRight];
    // A gentle high cut on every bounce so that the repeats grow darker.
    dampLeft += 0.35f * (echoLeft - dampLeft);
    dampRight += 0.35f * (echoRight - dampRight);
    float in = 0.5f * (send.left[i] + send.right[i]);
    // Input enters only the left line, and each line is fed from the other side's damped echo, so
    // repeats alternate sides; both delays must be at least one frame.
    lineLeft[posLeft] = in + feedback * dampRight;
    lineRight[posRight] = feedback * dampLeft;
    if (++posLeft == delayLeft) posLeft = 0;
    if (++posRight == delayRight) posRight = 0;
    if (k >= prime) {
      out.left[i] += level * echoLeft;
      out.right[i] += level * echoRight;
    }
  }
}

float peakOf(const StereoBuffer& buffer) {
  float peak = 0.0f;
  for (size_t i = 0; i < buffer.frames(); ++i) {
    peak = std::max(peak, std::fabs(buffer.left[i]));
    peak = std::max(peak, std::fabs(buffer.right[i]));
  }
  return peak;
}

void normalise(StereoBuffer& buffer, float target) {
  float peak = peakOf(buffer);
  // Guards against division by zero. Example: peak 0.5 with target 0.8 scales by 1.6.
  if (peak <= 0.0f) return;
  float gain = target / peak;
  for (size_t i = 0; i < buffer.frames(); ++i) {
    buffer.left[i] *= gain;
    buffer.right[i] *= gain;
  }
}

void fadeEnds(StereoBuffer& buffer, double fadeIn, double fadeOut) {
  size_t n = buffer.frames();
  // Both lengths are capped at the buffer, so on a short buffer the two fades overlap. Example:
  // 0.03 s is 1323 frames.
  size_t in = std::min(n, static_cast<size_t>(fadeIn * kSampleRate));
  size_t out = std::min(n, static_cast<size_t>(fadeOut * kSampleRate));
  for (size_t i = 0; i < in; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(in);
    buffer.left[i] *= g;
    buffer.right[i] *= g;
  }
  for (size_t i = 0; i < out; ++i) {
    // Raised-cosine fade: the last sample is exactly zero.
    float g = 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * static_cast<float>(i) /
                                     static_cast<float>(out));
    buffer.left[n - 1 - i] *= g;
    buffer.right[n - 1 - i] *= g;
  }
}

}  // namespace audiogen
