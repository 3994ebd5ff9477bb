// The daily tables over real sockets on 127.0.0.1 against both stores: a daily game's score is
// ranked in its date's table of its mode and not in the weekly list; a record that is not a
// true daily game of today or yesterday is refused; old tables go, the weekly purge does not
// touch them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "puzzle/daily_seeds.h"
#include "server/redis_score_store.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "tests/server/both_stores_fixture.h"
#include "tests/server/recorded_game.h"
#include "tests/server/redis_fixture.h"
#include "tests/server/running_server.h"
#include "tests/server/served_store.h"
#include "tests/server/server_fixture.h"

namespace {

constexpr int32_t kToday = 20261213;
constexpr int64_t kDay = 24 * 60 * 60;
// Ten in the evening of kToday, UTC.
constexpr int64_t kTodayEvening = 1797120000 + 22 * 60 * 60;

// Builds the enciphered form the game posts; the record text is passed separately so that a test
// can send an altered record alongside a game's true mode, level and score.
std::string bodyFor(const RecordedGame& game, const std::string& record, const char* name) {
  const std::string form = "gid=tessellix&dif=" + std::to_string(game.mode) +
                           "&lvl=" + std::to_string(game.level) + "&arg=" + name +
                           "&int=" + std::to_string(game.score) + "&rec=" + record;
  return "data=" + encipherPayload(form, protocol::kPayloadKey);
}

struct Answer {
  int status = 0;
  // -2 is the row count the server answers with when it refuses a submission.
  int32_t rows = 0;  // -2: refused
  std::string date;  // the reply's 11-character date field
  std::string body;
};

// Reads four bytes as a little-endian signed integer: 01 00 00 00 gives 1, and ff ff ff ff gives
// -1.
int32_t int32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return static_cast<int32_t>(value);
}

// Reads the row count and, for a list, the date field that follows the rows and the position.
Answer post(int port, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  auto reply = client.Post("/backend/backend.php", body, "application/x-www-form-urlencoded");
  if (!reply) return {};
  Answer answer{reply->status, 0, {}, reply->body};
  // The binary data follows the first newline. Without one, find gives npos, and npos + 1 wraps to
  // 0, which the next check treats as having no data.
  const size_t data = reply->body.find('\n') + 1;
  if (reply->status != 200 || data == 0 || reply->body.size() < data + 8) return answer;
  // The row count is the second four-byte field of the data; the first four bytes are skipped.
  answer.rows = int32At(reply->body, data + 4);
  if (answer.rows < 0) return answer;
  size_t at = data + 8;
  for (int32_t row = 0; row < answer.rows && at < reply->body.size(); ++row) {
    const size_t nameLength = static_cast<uint8_t>(reply->body[at + 1]);
    // The name DAILY, for example, takes 2 + 5 + 2 + 4 = 13 bytes; the bound on `at` stops a reply
    // that ends early.
    at += 2 + nameLength + 2 + 4;  // marker, length, name, spare and level, score
  }
  at += 1 + 4 + 1;  // rows end marker, position, texts marker
  // When the reply is too short to hold the date, the field stays empty.
  if (reply->body.size() >= at + 11) answer.date = reply->body.substr(at, 11);
  return answer;
}

// The server in-process on a store of each kind; the server's and the store's clock is now_.
class DailyTablesTest : public BothStoresTest {
 protected:
  void SetUp() override {
    BothStoresTest::SetUp();
    // If the Redis flush in the base SetUp failed, no store is opened.
    if (HasFatalFailure()) return;
    // The store's clock and the server's checks both read now_, so assigning now_ moves the day
    // for both at once.
    store_ = open([this] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(now_.load()));
    });
    VerificationSettings checks;
    checks.clock = [this] { return now_.load(); };
    server_ = std::make_unique<ServedStore>(*store_, checks);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    // The server is destroyed first because it was built on *store_.
    server_.reset();
    store_.reset();
    TempFolderTest::TearDown();
  }
  Answer send(const RecordedGame& game, const char* name = "DAILY") {
    return post(port_, bodyFor(game, game.text, name));
  }

  std::atomic<int64_t> now_{kTodayEvening};
  std::unique_ptr<ScoreStore> store_;
  std::unique_ptr<ServedStore> server_;
  int port_ = 0;
};

TEST_P(DailyTablesTest, ADailyGameIsRankedInItsDatesTableOfItsModeAndNotInTheWeeklyList) {
  const RecordedGame game = playDailyGame(2, kToday);
  ASSERT_GT(game.score, 0u);
  const Answer answer = send(game);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.rows, 1);
  EXPECT_EQ(answer.date, "13-Dec-2026");
  EXPECT_NE(answer.body.find("1 score in this mode's table of the day."), std::string::npos);
  const std::vector<ListedScore> top = store_->dailyTop(kToday, 2);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, game.score);
  EXPECT_EQ(top[0].level, game.level);
  EXPECT_EQ(top[0].name, "DAILY");
  // The weekly list of mode 2 stays empty, and the other modes' daily tables for the day are empty
  // too.
  EXPECT_EQ(store_->count(2), 0);
  for (int mode : {1, 3}) EXPECT_EQ(store_->dailyCount(kToday, mode), 0) << mode;

  // Yesterday's game, sent after midnight, goes into yesterday's table; a lower score of the
  // same day ranks second, with the day's best first.
  const RecordedGame yesterdays = playDailyGame(2, addDays(kToday, -1));
  const Answer late = send(yesterdays, "LATE");
  EXPECT_EQ(late.rows, 1);
  EXPECT_EQ(late.date, "12-Dec-2026");
  // Today's table still holds one score, so yesterday's game went into a table of its own.
  EXPECT_EQ(store_->dailyCount(kToday, 2), 1);
  // The dates come newest first.
  EXPECT_EQ(store_->dailyDates(), (std::vector<int32_t>{kToday, addDays(kToday, -1)}));
}

TEST_P(DailyTablesTest, RecordsThatAreNotTodaysOrYesterdaysTrueDailyGamesAreRefused) {
  const RecordedGame daily = playDailyGame(2, kToday);
  const RecordedGame weekly = playRecordedGame(2, static_cast<uint32_t>(kTodayEvening - 3600));
  const RecordedGame twoDaysBack = playDailyGame(2, addDays(kToday, -2));
  const RecordedGame tomorrows = playDailyGame(2, addDays(kToday, 1));
  const RecordedGame othersMode = playDailyGame(3, kToday);
  ASSERT_GE(daily.record.levels.size(), 2u);
  // Copies the game's record, applies one edit and encodes it again, so each case differs from a
  // real game in one field only.
  const auto changed = [](const RecordedGame& game, auto change) {
    GameRecord record = game.record;
    change(record);
    return encodeGameRecord(record);
  };
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"a weekly game's record marked daily", bodyFor(weekly,
                                                      changed(weekly,
                                                              [](GameRecord& r) {
                                                                r.daily = true;
                                                                r.dailyDate = kToday;
                                                              }),
                                                      "CHEATER")},
      {"a daily game of two days back", bodyFor(twoDaysBack, twoDaysBack.text, "CHEATER")},
      {"a daily game of tomorrow", bodyFor(tomorrows, tomorrows.text, "CHEATER")},
      {"the second level's seed changed",
       bodyFor(daily, changed(daily, [](GameRecord& r) { r.levels[1].seed ^= 1; }), "CHEATER")},
      {"the first level's seed changed",
       bodyFor(daily, changed(daily, [](GameRecord& r) { ++r.levels[0].seed; }), "CHEATER")},
      {"another date on today's levels",
       bodyFor(daily, changed(daily, [](GameRecord& r) { r.dailyDate = addDays(kToday, -1); }),
               "CHEATER")},
      {"another mode's levels",
       [&] {
         // The mode-3 game's record is relabelled as mode 2 and sent as mode 2, so only its levels
         // differ from a true mode-2 daily game.
         RecordedGame asModeTwo = othersMode;
         asModeTwo.mode = 2;
         return bodyFor(asModeTwo, changed(othersMode, [](GameRecord& r) { r.gameMode = 2; }),
                        "CHEATER");
       }()},
      {"a daily game's score one higher",
       [&] {
         // The record is unchanged, but the claimed score is one above the game's real score.
         RecordedGame higher = daily;
         ++higher.score;
         return bodyFor(higher, daily.text, "CHEATER");
       }()},
  };
  // A refusal still answers 200; it shows as the -2 row count.
  for (const auto& c : cases) {
    const Answer answer = post(port_, c.body);
    EXPECT_EQ(answer.status, 200) << c.what;
    EXPECT_EQ(answer.rows, -2) << c.what;
  }
  // No refused submission left a row in any table for any of these dates and modes.
  for (int32_t date : {kToday, addDays(kToday, -1), addDays(kToday, -2), addDays(kToday, 1)}) {
    for (int mode = 1; mode <= 3; ++mode) {
      EXPECT_EQ(store_->dailyCount(date, mode), 0) << date << " mode " << mode;
    }
  }
  EXPECT_EQ(store_->count(2), 0);
  EXPECT_TRUE(store_->dailyDates().empty());
}

TEST_P(DailyTablesTest, TablesPastTheKeptDaysGoAndTheWeeklyPurgeLeavesThemAlone) {
  const int32_t first = kToday, second = addDays(kToday, 1);
  // Each step sets now_ to an hour into its day.
  now_ = dayStartSeconds(first) + 3600;
  ASSERT_EQ(send(playDailyGame(1, first)).rows, 1);
  now_ = dayStartSeconds(second) + 3600;
  ASSERT_EQ(send(playDailyGame(3, second)).rows, 1);
  // A weekly game that ended ten minutes before now_ goes into mode 1's weekly list.
  ASSERT_EQ(send(playRecordedGame(1, static_cast<uint32_t>(now_ - 600))).rows, 1);

  // Eight days on the weekly list is purged by the next weekly score; the daily tables stay.
  now_ = dayStartSeconds(addDays(first, 8)) + 3600;
  // By now the mode-1 weekly score is 8 days - 1 day + 600 seconds old, and a weekly submission in
  // mode 2 is expected to purge it.
  ASSERT_EQ(send(playRecordedGame(2, static_cast<uint32_t>(now_ - 600))).rows, 1);
  EXPECT_EQ(store_->count(1), 0) << "the weekly purge should have run";
  EXPECT_EQ(store_->dailyCount(first, 1), 1);
  EXPECT_EQ(store_->dailyCount(second, 3), 1);

  // Thirty-one days after the first table, a daily submission removes it: it is more than the
  // kept thirty days old, the second table exactly thirty and stays.
  const int32_t later = addDays(first, 31);
  now_ = dayStartSeconds(later) + 3600;
  ASSERT_EQ(send(playDailyGame(1, later)).rows, 1);
  EXPECT_EQ(store_->dailyCount(first, 1), 0);
  EXPECT_EQ(store_->dailyCount(second, 3), 1);
  // The removed date is gone from the list, and the newest date comes first.
  EXPECT_EQ(store_->dailyDates(), (std::vector<int32_t>{later, second}));
}

TEST_P(DailyTablesTest, ThePagesShowEachDaysTablesByModeNameAndOtherAddressesGetA404Page) {
  const RecordedGame today = playDailyGame(2, kToday);
  const RecordedGame yesterday = playDailyGame(2, addDays(kToday, -1));
  ASSERT_EQ(send(today, "TODAY").rows, 1);
  ASSERT_EQ(send(yesterday, "YESTERDAY").rows, 1);
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(10);
  client.set_read_timeout(10);
  const struct {
    const char* path;
    int status;
    std::vector<const char*> contains;
    std::vector<const char*> lacks;
  } cases[] = {
      {"/daily?d=2",
       200,
       {"Daily challenge of 13-Dec-2026 - Classic", ">TODAY<", ">Casual<", ">Expert<",
        "href=\"/daily?d=2&amp;date=2026-12-12\">12-Dec-2026<"},
       {"YESTERDAY"}},
      {"/daily/?d=2&date=2026-12-12",
       200,
       {"Daily challenge of 12-Dec-2026 - Classic", ">YESTERDAY<", "Today's tables"},
       {">TODAY<"}},
      {"/daily", 200, {"Daily challenge of 13-Dec-2026 - Casual", "No scores yet."}, {"TODAY<"}},
      {"/scores.php?gid=tsx&d=2",
       200,
       {"Online scores - Classic", "href=\"/daily?d=2\"", "No scores yet."},
       {"TODAY", "Mode 2"}},
      {"/games/tessellix/", 200, {"About Tessellix"}, {}},
      {"/daily?d=4", 404, {"Page not found", "<style>"}, {}},
      {"/daily?date=2026-02-30", 404, {"Page not found"}, {}},
      {"/no/such/page", 404, {"Page not found", "href=\"/daily\""}, {}},
      {"/scores.php", 404, {"Page not found"}, {}},
  };
  for (const auto& c : cases) {
    const auto reply = client.Get(c.path);
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path;
    // Every page, the 404 pages included, is served as HTML in UTF-8.
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8") << c.path;
    for (const char* text : c.contains) {
      EXPECT_NE(reply->body.find(text), std::string::npos) << c.path << " lacks " << text;
    }
    for (const char* text : c.lacks) {
      EXPECT_EQ(reply->body.find(text), std::string::npos) << c.path << " shows " << text;
    }
  }
}

class DailyDayFromEnvironmentTest : public TempFolderTest {
 protected:
  void TearDown() override {
    ::unsetenv("TESSELLIX_DATE");
    TempFolderTest::TearDown();
  }
};

// The server program takes its day from TESSELLIX_DATE only when started with the test option:
// a day far from today's is then today's, and without the option it is not.
TEST_F(DailyDayFromEnvironmentTest, TheVariableSetsTheDayOnlyWithTheTestOption) {
  // kFarDay is the variable's day written as a number.
  constexpr int32_t kFarDay = 20300301;
  ::setenv("TESSELLIX_DATE", "2030-03-01", 1);
  const RecordedGame game = playDailyGame(3, kFarDay);
  const std::string body = bodyFor(game, game.text, "FUTURE");
  {
    // Each server gets its own database file, so the second server's answer does not depend on
    // what the first one stored.
    RunningServer server((folder_ / "with.sqlite").string(), {"--quiet", "--date-from-environment"},
                         ScoreChecks::RecordsOnly);
    ASSERT_GT(server.port(), 0);
    const Answer answer = post(server.port(), body);
    EXPECT_EQ(answer.rows, 1);
    EXPECT_EQ(answer.date, "01-Mar-2030");
  }
  RunningServer server((folder_ / "without.sqlite").string(), {"--quiet"},
                       ScoreChecks::RecordsOnly);
  ASSERT_GT(server.port(), 0);
  // Without the option the server keeps to the real day, and the far day is neither today nor
  // yesterday, so the game is refused.
  EXPECT_EQ(post(server.port(), body).rows, -2);
}

// Each test name ends with its store's parameter, sqlite or redis.
INSTANTIATE_TEST_SUITE_P(BothStores, DailyTablesTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });

}  // namespace
