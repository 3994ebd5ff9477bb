// Scores checked by replaying their games' records, over real sockets on 127.0.0.1 against both
// stores: true scores are ranked; every score its record does not prove is refused with the
// refused-submission reply and not stored; replays never hold up the pages.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/redis_score_store.h"
#include "server/request_handler.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "tests/server/both_stores_fixture.h"
#include "tests/server/recorded_game.h"
#include "tests/server/redis_fixture.h"
#include "tests/server/running_server.h"
#include "tests/server/served_store.h"
#include "tests/server/server_fixture.h"
#include "tests/server/test_gate.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;  // the servers' clock in these tests
constexpr uint32_t kDay = 24 * 60 * 60;
// A game begun an hour before the server's now, a level every minute and a half.
constexpr uint32_t kAnHourAgo = static_cast<uint32_t>(kNow) - 3600;

// The form a game sends, without the record when `record` is empty.
std::string formFor(int mode, int level, uint32_t score, const std::string& name,
                    const std::string& record) {
  std::string plain = "gid=tessellix&dif=" + std::to_string(mode) +
                      "&lvl=" + std::to_string(level) + "&arg=" + name +
                      "&int=" + std::to_string(score);
  if (!record.empty()) plain += "&rec=" + record;
  return plain;
}

std::string bodyFor(const std::string& form) {
  return "data=" + encipherPayload(form, protocol::kPayloadKey);
}

std::string bodyFor(const RecordedGame& game, const std::string& name = "BOT") {
  return bodyFor(formFor(game.mode, game.level, game.score, name, game.text));
}

// The row count of a list reply (its data follows the body's first line), or 0 when the reply
// is not one.
int32_t rowCountOf(const std::string& body) {
  const size_t data = body.find('\n');
  if (data == std::string::npos || body.size() < data + 9) return 0;
  uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<uint8_t>(body[data + 5 + i]);
  return static_cast<int32_t>(count);
}

struct Answer {
  int status = 0;
  int32_t rows = 0;  // -2: refused
};

Answer post(int port, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  auto reply = client.Post("/backend/backend.php", body, "application/x-www-form-urlencoded");
  if (!reply) return {};
  return {reply->status, reply->status == 200 ? rowCountOf(reply->body) : 0};
}

int get(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(10);
  client.set_read_timeout(10);
  auto reply = client.Get(path);
  return reply ? reply->status : 0;
}

// The record's text with one change made to the record itself.
template <typename Change>
std::string changed(const RecordedGame& game, Change change) {
  GameRecord record = game.record;
  change(record);
  return encodeGameRecord(record);
}

// The server in-process on a store of each kind, its clock at kNow, scores checked as
// installed.
class VerifiedScoresTest : public BothStoresTest {
 protected:
  void SetUp() override {
    BothStoresTest::SetUp();
    if (HasFatalFailure()) return;
    store_ = open();
    VerificationSettings checks;
    checks.clock = [] { return kNow; };
    server_ = std::make_unique<ServedStore>(*store_, checks);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    server_.reset();
    store_.reset();
    TempFolderTest::TearDown();
  }
  int64_t stored() { return store_->count(1) + store_->count(2) + store_->count(3); }

  std::unique_ptr<ScoreStore> store_;
  std::unique_ptr<ServedStore> server_;
  int port_ = 0;
};

TEST_P(VerifiedScoresTest, TheTrueScoreOfABotGameOfEachModeIsRankedFirst) {
  for (int mode = 1; mode <= 3; ++mode) {
    const RecordedGame game = playRecordedGame(mode, kAnHourAgo);
    ASSERT_GT(game.score, 0u);
    const Answer answer = post(port_, bodyFor(game));
    EXPECT_EQ(answer.status, 200) << "mode " << mode;
    EXPECT_EQ(answer.rows, 1) << "mode " << mode;
    const std::vector<ListedScore> top = store_->top(mode);
    ASSERT_EQ(top.size(), 1u) << "mode " << mode;
    EXPECT_EQ(top[0].score, game.score);
    EXPECT_EQ(top[0].level, game.level);
    EXPECT_EQ(top[0].name, "BOT");
  }
}

TEST_P(VerifiedScoresTest, EveryScoreItsRecordDoesNotProveIsRefusedAndNotStored) {
  const RecordedGame game = playRecordedGame(2, kAnHourAgo);
  ASSERT_GE(game.record.levels.size(), 2u) << "the bot's game should clear a level";
  // The bot takes back its first removal on a level; the removal after the undo stands.
  const std::vector<RecordedAction>& first = game.record.levels.front().actions;
  ASSERT_GE(first.size(), 3u);
  ASSERT_TRUE(!first[0].undo && first[1].undo && !first[2].undo);
  const RecordedGame tooOld = playRecordedGame(2, static_cast<uint32_t>(kNow) - 15 * kDay);
  const RecordedGame tooFarAhead = playRecordedGame(2, static_cast<uint32_t>(kNow) + kDay + 60);
  const auto form = [&](int mode, int level, uint32_t score, const std::string& record) {
    return formFor(mode, level, score, "CHEATER", record);
  };
  const int m = game.mode, l = game.level;
  const uint32_t s = game.score;
  const struct {
    const char* what;
    std::string form;
  } cases[] = {
      {"the score one higher", form(m, l, s + 1, game.text)},
      {"the score one lower", form(m, l, s - 1, game.text)},
      {"another level", form(m, l + 1, s, game.text)},
      {"another mode", form(3, l, s, game.text)},
      {"the first standing removal from another cell", form(m, l, s,
                                                            changed(game,
                                                                    [](GameRecord& r) {
                                                                      RecordedAction& action =
                                                                          r.levels[0].actions[2];
                                                                      action.cell =
                                                                          (action.cell + 50) % 100;
                                                                    }))},
      {"the first standing removal dropped", form(m, l, s,
                                                  changed(game,
                                                          [](GameRecord& r) {
                                                            r.levels[0].actions.erase(
                                                                r.levels[0].actions.begin() + 2);
                                                          }))},
      {"the undo dropped", form(m, l, s,
                                changed(game,
                                        [](GameRecord& r) {
                                          r.levels[0].actions.erase(r.levels[0].actions.begin() +
                                                                    1);
                                        }))},
      {"the last level's seed a second later",
       form(m, l, s, changed(game, [](GameRecord& r) { ++r.levels.back().seed; }))},
      {"the game's last level left out",
       form(m, l, s, changed(game, [](GameRecord& r) { r.levels.pop_back(); }))},
      {"a game begun fifteen days ago", form(m, tooOld.level, tooOld.score, tooOld.text)},
      {"a game begun a day and a minute from now",
       form(m, tooFarAhead.level, tooFarAhead.score, tooFarAhead.text)},
      {"the record cut in half", form(m, l, s, game.text.substr(0, game.text.size() / 2))},
      {"the record less its last byte", form(m, l, s, game.text.substr(0, game.text.size() - 1))},
      {"a record that is not one", form(m, l, s, "CHEATER1")},
      {"no record", form(m, l, s, "")},
  };
  for (const auto& c : cases) {
    const Answer answer = post(port_, bodyFor(c.form));
    EXPECT_EQ(answer.status, 200) << c.what;
    EXPECT_EQ(answer.rows, protocol::kRejectedCount) << c.what;
  }
  EXPECT_EQ(stored(), 0);

  // The same game sent truly is ranked: the server goes on serving.
  EXPECT_EQ(post(port_, bodyFor(game)).rows, 1);
  EXPECT_EQ(stored(), 1);
}

TEST_P(VerifiedScoresTest, SeedTimesAtTheEdgesOfWhatIsPlausibleAreAccepted) {
  const RecordedGame thirteenDaysOld = playRecordedGame(1, static_cast<uint32_t>(kNow) - 13 * kDay);
  const RecordedGame clockAhead = playRecordedGame(3, static_cast<uint32_t>(kNow) + kDay - 3600, 1);
  EXPECT_EQ(post(port_, bodyFor(thirteenDaysOld)).rows, 1);
  EXPECT_EQ(post(port_, bodyFor(clockAhead)).rows, 1);
  EXPECT_EQ(stored(), 2);
}

TEST_P(VerifiedScoresTest, ABodyOverTheLimitGets413AndOneAtItIsRead) {
  // A submission form exactly as long as the longest allowed, its record padded out (it does
  // not decode, so the score is refused), and the same with one byte more.
  std::string form = formFor(1, 1, 5, "BOB", "A");
  ASSERT_LT(form.size(), kLongestSubmissionForm);
  form.append(kLongestSubmissionForm - form.size(), 'A');
  ASSERT_EQ(bodyFor(form).size(), kMaxRequestBody);
  EXPECT_EQ(post(port_, bodyFor(form)).rows, protocol::kRejectedCount);
  EXPECT_EQ(post(port_, bodyFor(form + "A")).status, 413);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(get(port_, "/health"), 200);
}

INSTANTIATE_TEST_SUITE_P(BothStores, VerifiedScoresTest, ::testing::Values("sqlite", "redis"),
                         [](const auto& info) { return info.param; });


class ReplayThreadsTest : public TempFolderTest {};

TEST_F(ReplayThreadsTest, AReplayInProgressHoldsUpNoPageAndAFullQueueGets503) {
  SqliteScoreStore store(dbPath());
  TestGate gate;
  VerificationSettings checks;
  checks.clock = [] { return kNow; };
  checks.replayThreads = 1;
  checks.replayQueue = 0;
  checks.beforeReplayForTesting = [&gate] { gate.pass(); };
  ServerLimits limits;
  limits.submissionsPerMinute = 0;
  ScoreServer server(store, limits, checks);
  const int port = server.bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread serving([&server] { server.run(); });

  const RecordedGame game = playRecordedGame(1, kAnHourAgo);
  Answer held;
  std::thread player([&] { held = post(port, bodyFor(game)); });
  gate.waitForArrivals(1);

  // The one replay thread is held: pages, health and scores without a record are answered, a
  // second record finds no room and gets 503 at once.
  EXPECT_EQ(get(port, "/health"), 200);
  EXPECT_EQ(get(port, "/"), 200);
  EXPECT_EQ(get(port, "/scores.php?gid=tsx&d=1"), 200);
  EXPECT_EQ(post(port, bodyFor(formFor(1, 1, 5, "BOB", ""))).rows, protocol::kRejectedCount);
  EXPECT_EQ(post(port, bodyFor(game, "SECOND")).status, 503);
  EXPECT_EQ(store.count(1), 0);

  gate.open();
  player.join();
  EXPECT_EQ(held.status, 200);
  EXPECT_EQ(held.rows, 1);
  EXPECT_EQ(store.count(1), 1);
  server.stop();
  serving.join();
}

// The server program as installed refuses scores without a record and ranks a true one;
// with --allow-unverified it stores scores without one, as before records.
TEST_F(ReplayThreadsTest, TheProgramRefusesUnverifiedScoresUnlessAllowed) {
  const RecordedGame game = playRecordedGame(2, kAnHourAgo);
  const std::string clock = std::to_string(kNow);
  {
    RunningServer strict(dbPath(), {"--fixed-clock", clock, "--quiet"}, ScoreChecks::RecordsOnly);
    ASSERT_GT(strict.port(), 0);
    EXPECT_EQ(post(strict.port(), bodyFor(formFor(2, 3, 500, "OLD CLIENT", ""))).rows,
              protocol::kRejectedCount);
    EXPECT_EQ(post(strict.port(), bodyFor(game)).rows, 1);
  }
  RunningServer open(dbPath(), {"--fixed-clock", clock, "--quiet"}, ScoreChecks::AllowUnverified);
  ASSERT_GT(open.port(), 0);
  EXPECT_EQ(post(open.port(), bodyFor(formFor(2, 3, 500, "OLD CLIENT", ""))).rows, 2);
  // A record that does not prove its score is refused all the same.
  EXPECT_EQ(post(open.port(), bodyFor(formFor(2, 3, 500, "LIAR", game.text))).rows,
            protocol::kRejectedCount);
}

}  // namespace
