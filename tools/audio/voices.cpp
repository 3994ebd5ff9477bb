/*
 * Mixes tone and noise events into a mono float buffer, growing it with silence so each event fits
 * at its start time, and adding to what is already there so overlapping events sum. Each sample of
 * an event is built the same way: a source (an oscillator, or white noise), an optional filter
 * sweep, an envelope, a short closing fade, then scaling by amp. Filter coefficients are reset
 * only every 16 samples.
 */
#include "tools/audio/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/audio/dsp.h"

namespace audiogen {

namespace {

constexpr double kEndFade = 0.008;  // seconds of fade at the end of every event

// Gain of the short raised-cosine fade over the last kEndFade seconds of an event.
double endFade(double time, double length) {
  double left = length - time;
  if (left >= kEndFade) return 1.0;
  if (left <= 0.0) return 0.0;
  return 0.5 - 0.5 * std::cos(kPi * left / kEndFade);
}

// Rounds start to the nearest frame and zero-fills any growth. The pointer is only valid until out
// is resized again.
float* slot(std::vector<float>& out, double start, size_t frames) {
  size_t begin = static_cast<size_t>(std::lround(start * kSampleRate));
  if (out.size() < begin + frames) out.resize(begin + frames, 0.0f);
  return out.data() + begin;
}

double oscillator(Wave wave, double phase, double step) {
  switch (wave) {
    case Wave::Sine:
      return sineCycles(phase);
    case Wave::Triangle:
      // Phase 0 gives -1, phase 0.5 gives +1.
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Square:
      return squareBlep(phase, step);
    case Wave::Saw:
      return sawBlep(phase, step);
  }
  // Reached only for a value outside the four enumerators.
  return 0.0;
}

double wrap(double phase) {
  // Only phases that reached 1 are changed, down to their fractional part.
  return phase >= 1.0 ? phase - std::floor(phase) : phase;
}

}  // namespace

void addTone(std::vector<float>& out, const Tone& tone) {
  // Any fraction of a frame at the end is dropped.
  size_t frames = static_cast<size_t>(tone.length * kSampleRate);
  float* dst = slot(out, tone.start, frames);
  double phase = 0.0, phase2 = 0.0, modPhase = 0.0;
  double unisonRatio = std::pow(2.0, tone.unisonCents / 1200.0);
  // Exponential curves advance by one multiplication a sample.
  double decay = 1.0;
  double decayStep = std::exp(-tone.decayRate / kSampleRate);
  double fmIndex = tone.fmIndex;
  double fmStep = std::exp(-tone.fmIndexDecay / kSampleRate);
  // Per-sample factor that reaches freqEnd after glideTime*kSampleRate samples: an octave up over
  // N samples multiplies by 2^(1/N) each sample.
  double glideStep = tone.glideTime > 0.0 ? std::pow(tone.freqEnd / tone.freqStart,
                                                     1.0 / (tone.glideTime * kSampleRate))
                                          : 1.0;
  double glideFreq = tone.freqStart;
  double releaseLength = tone.length - tone.held;
  StateVariableFilter filter;
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The frequency is read before the glide step, so the first sample sounds at freqStart.
    double freq = glideFreq;
    if (t < tone.glideTime) glideFreq *= glideStep;
    if (tone.vibratoDepth > 0.0) {
      double ramp = tone.vibratoDelay > 0.0 ? std::min(t / tone.vibratoDelay, 1.0) : 1.0;
      double semitones = ramp * tone.vibratoDepth * sineCycles(t * tone.vibratoRate);
      freq *= 1.0 + semitones * 0.057762265;  // 2^(s/12) for small s
    }
    double step = freq / kSampleRate;
    double sample;
    if (tone.wave == Wave::Sine) {
      double modulation = 0.0;
      if (tone.fmIndex > 0.0) {
        // The index is in radians of phase deviation; the phase here counts cycles.
        modulation = fmIndex * (1.0 / (2.0 * kPi)) * sineCycles(modPhase);
        fmIndex *= fmStep;
        modPhase = wrap(modPhase + step * tone.fmRatio);
      }
      // FM and the extra harmonics apply only to the main sine.
      sample = sineCycles(phase + modulation);
      if (tone.harmonic2 != 0.0) sample += tone.harmonic2 * sineCycles(2.0 * phase);
      if (tone.harmonic3 != 0.0) sample += tone.harmonic3 * sineCycles(3.0 * phase);
    } else {
      sample = oscillator(tone.wave, phase, step);
    }
    if (tone.unisonCents != 0.0) {
      // The detuned copy is plain tone.wave and is averaged in at equal weight.
      sample = 0.5 * (sample + oscillator(tone.wave, phase2, step * unisonRatio));
      phase2 = wrap(phase2 + step * unisonRatio);
    }
    phase = wrap(phase + step);
    if (tone.filterStart > 0.0) {
      if (i % 16 == 0) {
        // The cutoff moves exponentially from filterStart to filterEnd over filterTime, then holds
        // at filterEnd.
        double k = std::min(t / tone.filterTime, 1.0);
        filter.set(tone.filterStart * std::pow(tone.filterEnd / tone.filterStart, k), tone.filterQ);
      }
      sample = filter.lowpass(static_cast<float>(sample));
    }
    double env;
    if (t < tone.attack) {
      env = t / tone.attack;
    } else {
      // Decay advances only after the attack, so it starts from full level when the attack ends.
      env = tone.sustain + (1.0 - tone.sustain) * decay;
      decay *= decayStep;
    }
    if (tone.held >= 0.0 && t > tone.held) {
      // Squared linear fall: with held 0.1 and length 0.3, at t = 0.2 fall is 0.5 and the envelope
      // is scaled by 0.25.
      double fall = 1.0 - (t - tone.held) / releaseLength;
      env *= fall * fall;
    }
    env *= endFade(t, tone.length);
    dst[i] += static_cast<float>(tone.amp * env * sample);
  }
}

void addNoise(std::vector<float>& out, const Noise& noise) {
  size_t frames = static_cast<size_t>(noise.length * kSampleRate);
  float* dst = slot(out, noise.start, frames);
  Random random(noise.seed);
  StateVariableFilter filter;
  double decay = 1.0;
  double decayStep = std::exp(-noise.decayRate / kSampleRate);
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    if (i % 16 == 0) {
      // Unlike the tone filter, this sweep spans the whole event length.
      double k = t / noise.length;
      filter.set(noise.cutoffStart * std::pow(noise.cutoffEnd / noise.cutoffStart, k), noise.q);
    }
    float white = random.bipolar();
    float sample = 0.0f;
    switch (noise.filter) {
      case NoiseFilter::LowPass:
        sample = filter.lowpass(white);
        break;
      case NoiseFilter::BandPass:
        sample = filter.bandpass(white);
        break;
      case NoiseFilter::HighPass:
        sample = filter.highpass(white);
        break;
    }
    // During the attack the decay is held at 1, so it begins falling only once the attack ends.
    double env = decay;
    if (t < noise.attack) {
      env = t / noise.attack;
    } else {
      decay *= decayStep;
    }
    env *= endFade(t, noise.length);
    dst[i] += static_cast<float>(noise.amp * env * sample);
  }
}

}  // namespace audiogen
