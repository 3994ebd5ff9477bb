// The keeper of exchange workers: nothing is left ending at exit, and exit never hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "online/exchange_threads.h"

namespace {

using namespace std::chrono_literals;

TEST(ExchangeThreads, ExitWaitsForARunningWorkerAndJoinsIt) {
  ExchangeThreads keeper;
  auto finished = std::make_shared<std::atomic<bool>>(false);
  ASSERT_TRUE(keeper.start([finished] {
    std::this_thread::sleep_for(100ms);
    finished->store(true);
  }));
  EXPECT_EQ(keeper.finishWithin(10s), 0u);
  EXPECT_TRUE(finished->load());
  EXPECT_EQ(keeper.held(), 0u);
}

TEST(ExchangeThreads, AWorkerStillBlockedAfterTheWaitIsLetGo) {
  ExchangeThreads keeper;
  auto release = std::make_shared<std::promise<void>>();
  auto ended = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  std::future<void> workerEnded = ended->get_future();
  ASSERT_TRUE(keeper.start([released, ended] {
    released.wait();
    ended->set_value();
  }));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(keeper.finishWithin(50ms), 1u);
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_GE(waited, 50ms);
  EXPECT_LT(waited, 5s);
  EXPECT_EQ(keeper.held(), 0u);
  release->set_value();
  EXPECT_EQ(workerEnded.wait_for(30s), std::future_status::ready);
}

TEST(ExchangeThreads, FinishedWorkersAreJoinedAsNewOnesStart) {
  ExchangeThreads keeper;
  constexpr int kExchanges = 200;
  for (int i = 0; i < kExchanges; ++i) {
    auto ran = std::make_shared<std::promise<void>>();
    std::future<void> done = ran->get_future();
    ASSERT_TRUE(keeper.start([ran] { ran->set_value(); }));
    ASSERT_EQ(done.wait_for(30s), std::future_status::ready);
  }
  // Without joining at each start all 200 would still be held; a worker only stays held
  // between the end of its work and the next start.
  EXPECT_LT(keeper.held(), 100u);
  EXPECT_EQ(keeper.finishWithin(10s), 0u);
}

TEST(ExchangeThreads, AnIdleKeeperEndsWithoutWaiting) {
  const auto before = std::chrono::steady_clock::now();
  { ExchangeThreads keeper(10s); }
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
}

}  // namespace
