/*
 * Drives the game clock through ManualClock, whose advance moves time forward by a given number of
 * milliseconds. The checks cover getMilliseconds counting raw elapsed time, resumeClock dropping
 * the time passed before it, startClock going back to the last reading, and the count wrapping at
 * 2^32.
 */
#include <gtest/gtest.h>

#include "media/window/clock.h"
#include "tests/support/manual_clock.h"

namespace {

TEST(ClockTest, CountsRawTimeSinceTheStart) {
  ManualClock clock(5000);
  uint32_t start = getMilliseconds();
  clock.advance(16);
  EXPECT_EQ(getMilliseconds() - start, 16u);
  clock.advance(1234);
  EXPECT_EQ(getMilliseconds() - start, 1250u);
}

TEST(ClockTest, APauseEndedByResumeIsNotCounted) {
  ManualClock clock(5000);
  uint32_t before = getMilliseconds();
  clock.advance(60000);  // the window waited in the background for a minute
  resumeClock();
  clock.advance(16);
  EXPECT_EQ(getMilliseconds() - before, 16u);
}

TEST(ClockTest, StartingAgainForgetsTheTimeSinceTheLastReading) {
  ManualClock clock(5000);
  uint32_t before = getMilliseconds();
  clock.advance(700);
  startClock();
  EXPECT_EQ(getMilliseconds(), before);
}

TEST(ClockTest, WrapsModulo2To32) {
  ManualClock clock(5000);
  uint32_t now = getMilliseconds();
  // Moves the count to 8 ms before the wrap; 24 more then land on 16 modulo 2^32.
  clock.advance(0x100000000ull - now - 8);
  EXPECT_EQ(getMilliseconds(), 0xFFFFFFF8u);
  clock.advance(24);
  EXPECT_EQ(getMilliseconds(), 16u);
}

}  // namespace
