#pragma once

#include <array>

// Attenuations in hundredths of a decibel (0 = full level, -10000 = silence).

// V[0..100]: the attenuation of a volume 0..100. V[0] = -10000, V[i] = trunc(-100 ln(i/100) /
// ln(0.92)) but not below -10000; V[50] = -831, V[99] = -12, V[100] = 0.
std::array<int, 101> buildVolumeTable();

// P[0..200], indexed by pan + 100: P[0] = -10000, P[200] = 10000, P[i] = trunc(-100 ln(i/100) /
// ln(0.954999)) for i = 1..100 and P[200 - i] = -P[i]. A negative value attenuates the right
// channel by its size (the sound moves left); a positive one attenuates the left channel.
std::array<int, 201> buildPanTable();

// The linear gain of an attenuation; -10000 and below give exactly 0.
float gainOfAttenuation(int hundredthsOfDecibel);
