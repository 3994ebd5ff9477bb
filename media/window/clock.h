#pragma once

#include <cstdint>

// The pausable millisecond clock every animation runs on. getMilliseconds adds the raw time that
// passed since its previous reading to an accumulated total and returns it as wrapping unsigned
// 32-bit milliseconds; startClock and resumeClock forget the time since the last reading, so a
// pause (the window waiting in the background) is not seen by the game.
uint32_t getMilliseconds();
void resumeClock();
void startClock();

// Raw time in milliseconds. The default reads the monotonic clock; tests install a manual clock.
using RawClockSource = uint64_t (*)();
void setRawClockSource(RawClockSource source);  // nullptr restores the monotonic clock
