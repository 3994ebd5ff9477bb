/*
 * Advances the generator one step and returns bits 16 to 30.
 */
#include "puzzle/runtime_random.h"

int RuntimeRandom::next() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fffu);
}
