// The submission limit of one client address over a sliding minute.
#include "server/flood_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(FloodGuard, RefusesAnAddressOverItsLimitUntilAMinuteHasPassed) {
  FloodGuard guard(3);
  const auto t0 = FloodGuard::Clock::time_point{} + 1h;
  EXPECT_TRUE(guard.allow("10.0.0.1", t0));
  EXPECT_TRUE(guard.allow("10.0.0.1", t0 + 10s));
  EXPECT_TRUE(guard.allow("10.0.0.1", t0 + 20s));
  EXPECT_FALSE(guard.allow("10.0.0.1", t0 + 30s));
  EXPECT_TRUE(guard.allow("10.0.0.2", t0 + 30s));  // another address is not affected
  // A minute after the first two, one is let through again, but the refused try still counts.
  EXPECT_TRUE(guard.allow("10.0.0.1", t0 + 70s));
  EXPECT_FALSE(guard.allow("10.0.0.1", t0 + 75s));
  EXPECT_TRUE(guard.allow("10.0.0.1", t0 + 200s));
}

TEST(FloodGuard, ZeroMeansNoLimit) {
  FloodGuard guard(0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(guard.allow("10.0.0.1"));
}

TEST(FloodGuard, ForgetsAddressesThatWentQuiet) {
  FloodGuard guard(5);
  const auto t0 = FloodGuard::Clock::time_point{} + 1h;
  for (int i = 0; i < 100; ++i) guard.allow("10.0.1." + std::to_string(i), t0);
  EXPECT_EQ(guard.trackedAddresses(), 100u);
  guard.allow("10.0.2.1", t0 + 2min);
  EXPECT_EQ(guard.trackedAddresses(), 1u);
}

}  // namespace
