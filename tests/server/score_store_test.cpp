// The stored list: ranking, the top of each mode, reloading, and the weekly purge.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/score_store.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace std::chrono_literals;

class ScoreStoreTest : public TempFolderTest {};

Submission game(int mode, uint32_t score, const std::string& name = "P", int level = 3) {
  return Submission{mode, level, score, name};
}

TEST_F(ScoreStoreTest, PositionsCountBetterScoresAndEarlierTies) {
  ScoreStore store(dbPath());
  struct Step {
    int mode;
    uint32_t score;
    int64_t position;
  } steps[] = {
      {1, 500, 1}, {1, 700, 1}, {1, 500, 3},          // equal to an earlier score: below it
      {1, 100, 4}, {2, 50, 1},  {1, 4000000000u, 1},  // scores compare unsigned
      {3, 0, 1},   {1, 600, 3},
  };
  for (const Step& s : steps) {
    const auto result = store.submit(game(s.mode, s.score));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->position, s.position) << "mode " << s.mode << " score " << s.score;
  }
  EXPECT_EQ(store.count(1), 6);
  EXPECT_EQ(store.count(2), 1);
  EXPECT_EQ(store.count(3), 1);
}

TEST_F(ScoreStoreTest, TopListIsTheModesBestTwentyInOrder) {
  ScoreStore store(dbPath());
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(store.submit(game(2, static_cast<uint32_t>(i * 10), "N" + std::to_string(i), i)));
  }
  ASSERT_TRUE(store.submit(game(1, 1000000, "OTHER MODE")));
  const auto result = store.submit(game(2, 145, "NEW", 9));
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->top.size(), 20u);
  EXPECT_EQ(result->top[0].name, "N29");
  EXPECT_EQ(result->top[0].score, 290u);
  EXPECT_EQ(result->top[0].level, 29);
  EXPECT_EQ(result->top[15].name, "NEW");
  EXPECT_EQ(result->top[19].name, "N11");
  EXPECT_EQ(result->position, 16);
  EXPECT_EQ(result->modeCount, 31);
}

TEST_F(ScoreStoreTest, IndexAgreesWithTheTableAcrossReopening) {
  std::mt19937 random(7);
  std::vector<Submission> seed;
  for (int i = 0; i < 3000; ++i)
    seed.push_back(game(1 + static_cast<int>(random() % 3), random() % 500));
  {
    ScoreStore store(dbPath());
    ASSERT_TRUE(store.insertMany(seed));
  }
  ScoreStore store(dbPath());  // the index is rebuilt from the table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
  for (int i = 0; i < 40; ++i) {
    const Submission s = game(1 + i % 3, random() % 500);
    const auto result = store.submit(s);
    ASSERT_TRUE(result.has_value());
    // The slow way: count the scores that rank before the new one.
    const std::string sql = "SELECT COUNT(*) FROM scores WHERE mode = " + std::to_string(s.mode) +
                            " AND score >= " + std::to_string(s.score);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(result->position, sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
}

TEST_F(ScoreStoreTest, ListIsPurgedWeekly) {
  auto now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1797033600));  // 12-Dec-2026
  ScoreStore::Clock clock = [&now] { return now; };
  {
    ScoreStore store(dbPath(), clock);
    ASSERT_TRUE(store.submit(game(1, 900)));
    now += 6 * 24h + 23h;
    const auto beforeWeek = store.submit(game(1, 800));
    ASSERT_TRUE(beforeWeek.has_value());
    EXPECT_EQ(beforeWeek->modeCount, 2);
    EXPECT_EQ(beforeWeek->purgeDate, "12-Dec-2026");
  }
  now += 1h;
  ScoreStore store(dbPath(), clock);  // the purge date survives a restart
  const auto afterWeek = store.submit(game(1, 100));
  ASSERT_TRUE(afterWeek.has_value());
  EXPECT_EQ(afterWeek->modeCount, 1);
  EXPECT_EQ(afterWeek->position, 1);
  ASSERT_EQ(afterWeek->top.size(), 1u);
  EXPECT_EQ(afterWeek->purgeDate, "19-Dec-2026");
}

TEST_F(ScoreStoreTest, ConcurrentSubmissionsKeepTableAndIndexInStep) {
  ScoreStore store(dbPath());
  constexpr int kThreads = 4;
  constexpr int kEach = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&store] {
      for (int i = 0; i < kEach; ++i) {
        // Each thread posts rising scores, so each new score of a thread beats its earlier ones.
        const auto result = store.submit(game(1 + i % 3, 1000 + static_cast<uint32_t>(i), "T"));
        ASSERT_TRUE(result.has_value());
        ASSERT_LE(result->position, result->modeCount);
        ASSERT_LE(result->top.size(), 20u);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(store.count(1) + store.count(2) + store.count(3), kThreads * kEach);
  const auto last = store.submit(game(1, 0));
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->position, store.count(1));
  EXPECT_EQ(last->top.front().score, 1000u + kEach - 3);
}

TEST(PurgeDate, IsElevenCharacters) {
  EXPECT_EQ(formatPurgeDate(0), "01-Jan-1970");
  EXPECT_EQ(formatPurgeDate(1797033600 + 86399), "12-Dec-2026");
}

TEST_F(ScoreStoreTest, UnopenableDatabaseThrows) {
  EXPECT_THROW(ScoreStore((folder_ / "missing" / "x.sqlite").string()), std::runtime_error);
}

}  // namespace
