// The replay threads' pool: jobs run off the caller's thread, a full queue turns jobs away at
// once, and stopping runs every job already taken.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "server/replay_pool.h"
#include "tests/server/test_gate.h"

namespace {


TEST(ReplayPool, AFullQueueRefusesAtOnceAndEveryTakenJobRuns) {
  TestGate gate;
  std::atomic<int> done{0};
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> ranOnCaller{false};
  auto job = [&] {
    if (std::this_thread::get_id() == caller) ranOnCaller = true;
    gate.pass();
    ++done;
  };
  {
    ReplayPool pool(2, 3);
    // Two jobs hold both threads, three wait in the queue: the sixth is turned away.
    ASSERT_TRUE(pool.tryPost(job));
    ASSERT_TRUE(pool.tryPost(job));
    gate.waitForArrivals(2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.tryPost(job)) << "queued job " << i;
    EXPECT_FALSE(pool.tryPost(job));
    EXPECT_EQ(done, 0);
    gate.open();
    // Stopping runs what was taken, then refuses.
    pool.stop();
    EXPECT_EQ(done, 5);
    EXPECT_FALSE(pool.tryPost(job));
  }
  EXPECT_EQ(done, 5);
  EXPECT_FALSE(ranOnCaller);
}

TEST(ReplayPool, WithNoQueueOnlyAnIdleThreadTakesAJob) {
  TestGate gate;
  ReplayPool pool(1, 0);
  ASSERT_TRUE(pool.tryPost([&] { gate.pass(); }));
  gate.waitForArrivals(1);
  EXPECT_FALSE(pool.tryPost([] {}));
  gate.open();
}

TEST(ReplayPool, ManyPostersNeverLoseOrRepeatAJob) {
  std::atomic<int> taken{0};
  std::atomic<int> ran{0};
  {
    ReplayPool pool(2, 8);
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
      posters.emplace_back([&] {
        for (int i = 0; i < 500; ++i) {
          if (pool.tryPost([&] { ++ran; })) ++taken;
        }
      });
    }
    for (std::thread& poster : posters) poster.join();
  }
  EXPECT_GT(taken, 0);
  EXPECT_EQ(ran, taken);
}

}  // namespace
