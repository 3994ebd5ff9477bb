// The submission limit of one client over a sliding minute: by address, IPv6 by its /64, with
// a bound on the clients it remembers.
#include "server/flood_guard.h"

#include <gtest/gtest.h>

#include "redis_fixture.h"
#include "server/redis_score_store.h"
#include "server/sqlite_score_store.h"
#include "server_fixture.h"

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

TEST(FloodGuard, CountsAnIPv6ClientByItsSlash64) {
  FloodGuard guard(2);
  const auto t0 = FloodGuard::Clock::time_point{} + 1h;
  EXPECT_TRUE(guard.allow("2001:db8:1:2::a", t0));
  EXPECT_TRUE(guard.allow("2001:db8:1:2:ffff:ffff:ffff:ffff", t0));
  EXPECT_FALSE(guard.allow("2001:db8:1:2::b", t0));
  EXPECT_TRUE(guard.allow("2001:db8:1:3::a", t0));  // the next /64 is another site
  // An IPv4 client is one client however its address is written.
  EXPECT_TRUE(guard.allow("10.0.0.1", t0));
  EXPECT_TRUE(guard.allow("::ffff:10.0.0.1", t0));
  EXPECT_FALSE(guard.allow("10.0.0.1", t0));
}

TEST(FloodGuard, OneHundredThousandAddressesStayWithinTheBound) {
  FloodGuard guard(10);
  const auto t0 = FloodGuard::Clock::time_point{} + 1h;
  for (int i = 0; i < 100'000; ++i) {
    guard.allow("10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." +
                    std::to_string(i & 255),
                t0 + std::chrono::microseconds(i));
  }
  EXPECT_EQ(guard.trackedAddresses(), FloodGuard::kDefaultMaxClients);
}

TEST(FloodGuard, PastItsBoundForgetsTheClientQuietLongest) {
  FloodGuard guard(2, 3);
  const auto t0 = FloodGuard::Clock::time_point{} + 1h;
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    guard.allow(address, t0);
    guard.allow(address, t0);
  }
  EXPECT_FALSE(guard.allow("10.0.0.1", t0 + 1s));  // now the latest of the three
  EXPECT_TRUE(guard.allow("10.0.0.4", t0 + 2s));   // forgets 10.0.0.2
  EXPECT_EQ(guard.trackedAddresses(), 3u);
  EXPECT_TRUE(guard.allow("10.0.0.2", t0 + 3s));   // forgotten: a fresh budget; forgets .3
  EXPECT_FALSE(guard.allow("10.0.0.1", t0 + 4s));  // remembered
}

// Two server instances on one Redis: one budget a client and minute, in a counter that expires.
TEST(FloodGuard, InstancesOnOneRedisShareOneBudget) {
  RedisProcess redis;
  auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1797033600));
  const ScoreStore::Clock clock = [&now] { return now; };
  RedisScoreStore firstStore(*parseRedisAddress(redis.url()), clock);
  RedisScoreStore secondStore(*parseRedisAddress(redis.url()), clock);
  FloodGuard first(3, firstStore);
  FloodGuard second(3, secondStore);

  EXPECT_TRUE(first.allow("10.0.0.1"));
  EXPECT_TRUE(second.allow("10.0.0.1"));
  EXPECT_TRUE(first.allow("10.0.0.1"));
  EXPECT_FALSE(second.allow("10.0.0.1"));
  EXPECT_FALSE(first.allow("10.0.0.1"));
  EXPECT_TRUE(second.allow("10.0.0.2"));
  EXPECT_TRUE(first.allow("2001:db8:1:2::a"));  // IPv6 by its /64 here too
  EXPECT_TRUE(second.allow("2001:db8:1:2::b"));
  EXPECT_TRUE(first.allow("2001:db8:1:2::c"));
  EXPECT_FALSE(second.allow("2001:db8:1:2::d"));
  EXPECT_EQ(first.trackedAddresses(), 0u);  // nothing is kept in the process

  const std::string key = "tessellix:flood:29950560:10.0.0.1";
  EXPECT_EQ(redis.command("GET " + key), "5");
  const int ttl = std::stoi(redis.command("TTL " + key));
  EXPECT_GT(ttl, 60);
  EXPECT_LE(ttl, 120);

  now += std::chrono::minutes(1);
  EXPECT_TRUE(second.allow("10.0.0.1"));  // a new minute, a new counter
}

TEST(FloodGuard, WithSqliteTheCountsStayInTheProcess) {
  const std::string path = ::testing::TempDir() + "tx_flood_guard.sqlite";
  {
    SqliteScoreStore store(path);
    FloodGuard guard(1, store);
    EXPECT_TRUE(guard.allow("10.0.0.1"));
    EXPECT_FALSE(guard.allow("10.0.0.1"));
    EXPECT_EQ(guard.trackedAddresses(), 1u);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

}  // namespace
