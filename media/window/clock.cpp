/*
 * Keeps a wrapping 32-bit millisecond total fed by a replaceable raw source: each reading adds the
 * raw time since the previous reading, and startClock or resumeClock re-read the source so that
 * time in between is dropped.
 */
#include "media/window/clock.h"

#include <chrono>

namespace {

uint64_t monotonicMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

RawClockSource rawSource = monotonicMilliseconds;
uint64_t lastRaw = 0;
uint32_t accumulated = 0;

}  // namespace

void setRawClockSource(RawClockSource source) {
  rawSource = source != nullptr ? source : monotonicMilliseconds;
}

uint32_t getMilliseconds() {
  uint64_t raw = rawSource();
  // The difference is cut to 32 bits, so the total wraps; before startClock, lastRaw is 0 and the
  // first reading adds the whole raw value.
  accumulated += static_cast<uint32_t>(raw - lastRaw);
  lastRaw = raw;
  return accumulated;
}

void resumeClock() {
  lastRaw = rawSource();
}

void startClock() {
  lastRaw = rawSource();
}
