#pragma once

// Tone and noise generators shared by the effects and the music: each renders one event into a
// mono buffer that grows as needed.

#include <cstdint>
#include <vector>

namespace audiogen {

enum class Wave { Sine, Triangle, Square, Saw };

// One pitched event. Times in seconds, frequencies in Hz.
struct Tone {
  double start = 0.0;
  double length = 0.2;  // how long it sounds, its decay included; it ends with a short fade
  double freqStart = 440.0;
  double freqEnd = 440.0;  // the pitch glides exponentially to here...
  double glideTime = 0.0;  // ...over this time (0: no glide)
  double amp = 1.0;
  double attack = 0.003;   // linear rise
  double decayRate = 0.0;  // then a fall like exp(-decayRate * t)...
  double sustain = 0.0;    // ...towards this level
  double held = -1.0;      // if not negative: released after this time, fading to 0 at length
  Wave wave = Wave::Sine;
  double harmonic2 = 0.0;  // sine only: added second and third harmonics
  double harmonic3 = 0.0;
  double unisonCents = 0.0;   // a second oscillator this much sharper (0: none)
  double vibratoRate = 0.0;   // Hz
  double vibratoDepth = 0.0;  // semitones, fading in over vibratoDelay
  double vibratoDelay = 0.0;
  double fmRatio = 0.0;       // frequency modulation: modulator at this multiple of the pitch...
  double fmIndex = 0.0;       // ...with this depth (peak phase deviation in radians)...
  double fmIndexDecay = 0.0;  // ...decaying like exp(-fmIndexDecay * t)
  double filterStart = 0.0;   // low-pass cutoff sweep (0: no filter)
  double filterEnd = 0.0;
  double filterTime = 0.1;
  double filterQ = 0.7;
};

enum class NoiseFilter { LowPass, BandPass, HighPass };

// One burst of filtered white noise.
struct Noise {
  double start = 0.0;
  double length = 0.2;
  double amp = 1.0;
  double attack = 0.002;
  double decayRate = 0.0;
  NoiseFilter filter = NoiseFilter::LowPass;
  double cutoffStart = 1000.0;
  double cutoffEnd = 1000.0;  // exponential sweep over the whole length
  double q = 0.7;
  uint32_t seed = 1;
};

void addTone(std::vector<float>& out, const Tone& tone);
void addNoise(std::vector<float>& out, const Noise& noise);

}  // namespace audiogen
