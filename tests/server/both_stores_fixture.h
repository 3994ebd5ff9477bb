#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "server/redis_score_store.h"
#include "server/sqlite_score_store.h"
#include "tests/server/redis_fixture.h"
#include "tests/server/server_fixture.h"

// A test run on each kind of store, named by its parameter "sqlite" or "redis": an SQLite file
// in the test's own folder, or the suite's Redis, emptied before each test.
class BothStoresTest : public TempFolderTest, public ::testing::WithParamInterface<std::string> {
 protected:
  static void SetUpTestSuite() { redis_ = new RedisProcess(); }
  static void TearDownTestSuite() {
    delete redis_;
    redis_ = nullptr;
  }
  void SetUp() override {
    TempFolderTest::SetUp();
    if (GetParam() == "redis") {
      ASSERT_EQ(redis_->command("FLUSHALL"), "OK");
    }
  }

  // A store on the same data as every other this test opens (as a restarted server would).
  std::unique_ptr<ScoreStore> open(ScoreStore::Clock clock = std::chrono::system_clock::now) {
    if (GetParam() == "sqlite") return std::make_unique<SqliteScoreStore>(dbPath(), clock);
    return std::make_unique<RedisScoreStore>(*parseRedisAddress(redis_->url()), clock);
  }

  static inline RedisProcess* redis_ = nullptr;
};
