/*
 * Builds the attenuation tables, in hundredths of a decibel, and converts an attenuation into a
 * linear amplitude gain.
 */
#include "media/sound/sound_tables.h"

#include <cmath>

std::array<int, 101> buildVolumeTable() {
  std::array<int, 101> table{};
  table[0] = -10000;
  for (int i = 1; i <= 100; ++i) {
    const double value = std::trunc(-100.0 * std::log(i / 100.0) / std::log(0.92));
    table[i] = value < -10000.0 ? -10000 : static_cast<int>(value);
  }
  return table;
}

std::array<int, 201> buildPanTable() {
  std::array<int, 201> table{};
  table[0] = -10000;
  table[200] = 10000;
  for (int i = 1; i <= 100; ++i) {
    table[i] = static_cast<int>(std::trunc(-100.0 * std::log(i / 100.0) / std::log(0.954999)));
    // Mirrors each left entry to the right side with the opposite sign, so P[100] = 0 is the
    // centre.
    table[200 - i] = -table[i];
  }
  return table;
}

float gainOfAttenuation(int hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= -10000) return 0.0f;
  if (hundredthsOfDecibel >= 0) return 1.0f;
  // Amplitude gain is 10^(dB/20); with hundredths of a decibel the divisor becomes 2000, so -2000
  // gives 0.1.
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}
