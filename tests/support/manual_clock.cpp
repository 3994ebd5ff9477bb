/*
 * A file-scope counter stands in for the raw clock, so every ManualClock shares one time. The
 * constructor sets it, installs its reader and restarts the clock; the destructor removes the
 * reader.
 */
#include "tests/support/manual_clock.h"

#include "media/window/clock.h"

namespace {
uint64_t manualNow = 0;
uint64_t readManual() {
  return manualNow;
}
}  // namespace

ManualClock::ManualClock(uint64_t startMs) {
  manualNow = startMs;
  setRawClockSource(readManual);
  startClock();
}

ManualClock::~ManualClock() {
  setRawClockSource(nullptr);
}
void ManualClock::advance(uint64_t ms) {
  manualNow += ms;
}
void ManualClock::set(uint64_t ms) {
  manualNow = ms;
}
uint64_t ManualClock::now() const {
  return manualNow;
}
