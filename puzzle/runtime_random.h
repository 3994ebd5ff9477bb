#pragma once

#include <cstdint>

// The small linear congruential generator that fills the levels: state := state * 214013 +
// 2531011 (modulo 2^32), and each draw is bits 16..30 of the new state, a value 0..32767.
// Kept as an object so that tests and the bot can seed it themselves.
struct RuntimeRandom {
  uint32_t state = 1;

  void seed(uint32_t value) { state = value; }
  int next();
};
