// The stored list, the same table of cases against both stores: ranking, the top of each mode,
// reopening, the weekly purge and concurrent submissions. Redis runs as a real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/redis_score_store.h"
#include "server/sqlite_score_store.h"
#include "tests/server/both_stores_fixture.h"
#include "tests/server/redis_fixture.h"
#include "tests/server/server_fixture.h"

namespace {

using namespace std::chrono_literals;

// Each test opens its store afresh: an SQLite file in its own folder, or an emptied Redis.
class ScoreStoreTest : public BothStoresTest {};

// Fills in a default name and level, so each test states only the fields it checks.
Submission game(int mode, uint32_t score, const std::string& name = "P", int level = 3) {
  return Submission{mode, level, score, name};
}

// A position is 1 plus the number of earlier scores of the same mode that are at or above the new
// one. The third 500 sits below 700 and the earlier 500, so it is 3. The later 600 has only
// 4000000000 and 700 above it, so it is also 3. Modes rank separately, so the 50 in mode 2 and the
// 0 in mode 3 are each first.
TEST_P(ScoreStoreTest, PositionsCountBetterScoresAndEarlierTies) {
  auto opened = open();
  ScoreStore& store = *opened;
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

// Thirty mode-2 scores from 0 to 290 in steps of 10, each with its index as the level, plus a far
// higher mode-1 score that must not appear in mode 2's list.
TEST_P(ScoreStoreTest, TopListIsTheModesBestTwentyInOrder) {
  auto opened = open();
  ScoreStore& store = *opened;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(store.submit(game(2, static_cast<uint32_t>(i * 10), "N" + std::to_string(i), i)));
  }
  ASSERT_TRUE(store.submit(game(1, 1000000, "OTHER MODE")));
  // 145 ranks below the 15 scores from 150 to 290, so it is 16th at index 15. The 20th entry is
  // then 110 by N11, and modeCount is the 30 old scores plus the new one.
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

// 3000 random scores go in through insertMany, then the store is reopened and 40 more are
// submitted one at a time. Each position is checked against a brute-force count over everything
// stored so far, so the ranking must survive reopening.
TEST_P(ScoreStoreTest, PositionsAgreeWithCountingAcrossReopening) {
  std::mt19937 random(7);
  std::vector<Submission> stored;
  for (int i = 0; i < 3000; ++i)
    stored.push_back(game(1 + static_cast<int>(random() % 3), random() % 500));
  {
    auto opened = open();
    ASSERT_TRUE(opened->insertMany(stored));
  }
  auto reopened = open();  // a new server on the same data
  for (int i = 0; i < 40; ++i) {
    const Submission s = game(1 + i % 3, random() % 500);
    stored.push_back(s);
    const auto result = reopened->submit(s);
    ASSERT_TRUE(result.has_value());
    // The slow way: count the scores of the mode that rank before the new one or tie with it
    // (all earlier), and the new one itself.
    const auto before = std::count_if(stored.begin(), stored.end(), [&s](const Submission& r) {
      return r.mode == s.mode && r.score >= s.score;
    });
    // With earlier mode-1 scores of 400 and 300, a new 300 counts 400, the older 300 and itself,
    // so it is third.
    EXPECT_EQ(result->position, before);
  }
  // 3000 inserted plus 40 submitted.
  EXPECT_EQ(reopened->count(1) + reopened->count(2) + reopened->count(3), 3040);
}

// The first submission a full week after the list started empties the list before the new score is
// added. At six days and 23 hours both scores remain, and once the purge happens the reported
// purge date moves on by seven days.
TEST_P(ScoreStoreTest, ListIsPurgedWeekly) {
  auto now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1797033600));  // 12-Dec-2026
  // The store reads time only through this clock, so advancing now moves the store's time without
  // any waiting.
  ScoreStore::Clock clock = [&now] { return now; };
  {
    auto opened = open(clock);
    ScoreStore& store = *opened;
    ASSERT_TRUE(store.submit(game(1, 900)));
    now += 6 * 24h + 23h;
    const auto beforeWeek = store.submit(game(1, 800));
    ASSERT_TRUE(beforeWeek.has_value());
    EXPECT_EQ(beforeWeek->modeCount, 2);
    EXPECT_EQ(beforeWeek->purgeDate, "12-Dec-2026");
  }
  // This hour completes exactly seven days since the first submission.
  now += 1h;
  auto reopened = open(clock);  // the purge date survives a restart
  ScoreStore& store = *reopened;
  const auto afterWeek = store.submit(game(1, 100));
  ASSERT_TRUE(afterWeek.has_value());
  // Only the new score is left, because the two older ones were purged before it was counted.
  EXPECT_EQ(afterWeek->modeCount, 1);
  EXPECT_EQ(afterWeek->position, 1);
  ASSERT_EQ(afterWeek->top.size(), 1u);
  EXPECT_EQ(afterWeek->purgeDate, "19-Dec-2026");
}

// A server's store and the operator's, on the same data: each sees the other's changes at its
// next call, through a purge that starts the ids again too.
TEST_P(ScoreStoreTest, RemovalsAndPurgesAreSeenByAnotherStoreOnTheSameData) {
  auto now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1797033600));  // 12-Dec-2026
  ScoreStore::Clock clock = [&now] { return now; };
  // Two stores open the same data: one submits as the server does, the other reads and edits as an
  // operator does.
  auto server = open(clock);
  auto operatorStore = open(clock);
  // The second argument carries the client address and the game record text, and rows later gives
  // both back; B and C are sent without a record.
  ASSERT_TRUE(server->submit(game(1, 900, "A"), {"192.0.2.1", "RECORD1"}));
  ASSERT_TRUE(server->submit(game(1, 800, "B"), {"192.0.2.2", ""}));
  ASSERT_TRUE(server->submit(game(1, 700, "C"), {"2001:db8::3", ""}));

  // rows lists mode 1 best first with every stored field, including the posting time from the
  // clock and the default level of 3.
  std::vector<StoredScore> rows = operatorStore->rows(1, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "A");
  EXPECT_EQ(rows[0].address, "192.0.2.1");
  EXPECT_EQ(rows[0].record, "RECORD1");
  EXPECT_EQ(rows[0].posted, 1797033600);
  EXPECT_EQ(rows[0].level, 3);
  EXPECT_EQ(rows[2].address, "2001:db8::3");
  EXPECT_EQ(operatorStore->rows(1, 2).size(), 2u);
  EXPECT_TRUE(operatorStore->rows(2, 0).empty());

  // The id list holds B's id twice plus an id that does not exist; remove counts only rows it
  // actually deleted, so it returns 1.
  EXPECT_EQ(operatorStore->remove({rows[1].id, rows[1].id, 999999}), 1);
  const auto afterRemoval = server->submit(game(1, 750, "D"));
  ASSERT_TRUE(afterRemoval);
  // The server sees the removal: D at 750 ranks below A at 900 only, and the mode now holds A, C
  // and D.
  EXPECT_EQ(afterRemoval->position, 2);
  EXPECT_EQ(afterRemoval->modeCount, 3);
  ASSERT_EQ(afterRemoval->top.size(), 3u);
  EXPECT_EQ(afterRemoval->top[1].name, "D");

  // A week on: the server's next submission purges; the operator sees only what came after.
  now += 7 * 24h;
  // Seven days on, this submission triggers the purge, so E is the only row left.
  ASSERT_TRUE(server->submit(game(1, 10, "E"), {"192.0.2.5", ""}));
  rows = operatorStore->rows(1, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "E");
  EXPECT_EQ(rows[0].address, "192.0.2.5");
  EXPECT_EQ(operatorStore->count(1), 1);
  // E's id, read after the purge, deletes E, so F next finds mode 1 empty and ranks first.
  EXPECT_EQ(operatorStore->remove({rows[0].id}), 1);
  const auto afterPurge = server->submit(game(1, 5, "F"));
  ASSERT_TRUE(afterPurge);
  EXPECT_EQ(afterPurge->position, 1);
  EXPECT_EQ(afterPurge->modeCount, 1);
}

// Banning the same name twice keeps one entry, and unbanning an absent ban still returns true; the
// server's store sees the name ban, then the range.
TEST_P(ScoreStoreTest, BansAreKeptOnceAndSeenByAnotherStore) {
  auto server = open();
  auto operatorStore = open();
  const Ban name{Ban::Kind::Name, "CHEAT"};
  const Ban range{Ban::Kind::Address, "198.51.100.0/24"};
  EXPECT_TRUE(operatorStore->ban(name));
  EXPECT_TRUE(operatorStore->ban(range));
  EXPECT_TRUE(operatorStore->ban(name));
  EXPECT_EQ(server->bans(), (std::vector<Ban>{name, range}));
  EXPECT_TRUE(operatorStore->unban(name));
  EXPECT_TRUE(operatorStore->unban(name));
  EXPECT_EQ(server->bans(), (std::vector<Ban>{range}));
}

// Four threads submit 150 scores each across the three modes into one store, and every result must
// stay consistent while the others write: position within modeCount and at most 20 top rows.
TEST_P(ScoreStoreTest, ConcurrentSubmissionsKeepTableAndIndexInStep) {
  auto opened = open();
  ScoreStore& store = *opened;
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
  // A zero score ranks last among everything in mode 1. The top of mode 1 is 1147, because mode 1
  // gets the values of i divisible by 3 and the largest of those below 150 is 147.
  const auto last = store.submit(game(1, 0));
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->position, store.count(1));
  EXPECT_EQ(last->top.front().score, 1000u + kEach - 3);
}

// A date formats as a two-digit day, a three-letter month and a four-digit year, and the last
// second of a day still formats as that day.
TEST(PurgeDate, IsElevenCharacters) {
  EXPECT_EQ(formatPurgeDate(0), "01-Jan-1970");
  EXPECT_EQ(formatPurgeDate(1797033600 + 86399), "12-Dec-2026");
}

// Each TEST_P runs once per store and is named after the store it opens.
INSTANTIATE_TEST_SUITE_P(BothStores, ScoreStoreTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

class SqliteStoreTest : public TempFolderTest {};

// A path inside a missing folder cannot be opened, so the constructor throws instead of leaving a
// broken store.
TEST_F(SqliteStoreTest, UnopenableDatabaseThrows) {
  EXPECT_THROW(SqliteScoreStore((folder_ / "missing" / "x.sqlite").string()), std::runtime_error);
}

// With Redis stopped, every call throws StoreUnavailable, all three within two seconds. After
// Redis restarts, the same store object works again, and BACK is the mode's only score because
// LOST was never stored.
TEST(RedisStore, UnreachableRedisIsUnavailableAtOnceAndNothingIsAcknowledged) {
  RedisProcess redis;
  RedisScoreStore store(*parseRedisAddress(redis.url()));
  redis.stop();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(store.submit(Submission{1, 3, 100, "LOST"}), StoreUnavailable);
  EXPECT_THROW(store.top(1), StoreUnavailable);
  EXPECT_THROW(store.healthy(), StoreUnavailable);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  ASSERT_TRUE(redis.start());
  EXPECT_TRUE(store.healthy());
  const auto back = store.submit(Submission{1, 3, 100, "BACK"});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->modeCount, 1);
}

// The port defaults to 6379 and the database to 0. Rejected forms are an empty host, port 0 or a
// port above 65535, a non-numeric database, another scheme, and a missing host.
TEST(RedisStore, AddressesAreParsed) {
  const auto full = parseRedisAddress("redis://cache.example:6380/2");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->host, "cache.example");
  EXPECT_EQ(full->port, 6380);
  EXPECT_EQ(full->database, 2);
  const auto plain = parseRedisAddress("redis://10.0.0.5");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->port, 6379);
  EXPECT_EQ(plain->database, 0);
  for (const char* bad : {"redis://", "redis://host:0", "redis://host:99999", "redis://host/x",
                          "http://host:6379", "redis://:6379"}) {
    EXPECT_FALSE(parseRedisAddress(bad).has_value()) << bad;
  }
}

}  // namespace
