// What the server asks of a game's record before it ranks a score: plausible level seeds, and a
// replay through the rules that ends exactly as the score says.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/daily_seeds.h"
#include "server/submission_verifier.h"
#include "tests/server/recorded_game.h"

namespace {

// A fixed clock in seconds since the epoch, so the seed-time checks give the same answer whenever
// the test runs.
constexpr int64_t kNow = 1'800'000'000;  // the server's clock in these tests
constexpr int64_t kDay = 24 * 60 * 60;
// The age limit passed to checkSeedTimes and verifySubmission: 14 × 86400 = 1,209,600 seconds.
constexpr int64_t kTwoWeeks = 14 * kDay;

// Dates are YYYYMMDD integers, and the checks take them with mode 1 and the server's time.
TEST(DailySeedCheck, OnlyTheDaysSeedsOfTodayOrYesterdayPass) {
  constexpr int32_t kToday = 20261213;
  // One second into kToday, when yesterday's seeds still pass but seeds from two days back do not.
  const int64_t justAfterMidnight = dayStartSeconds(kToday) + 1;
  // Builds the seed list a date and mode give for levels 1 through levels, in level order.
  const auto day = [](int32_t date, int mode, int levels) {
    std::vector<uint32_t> seeds;
    for (int level = 1; level <= levels; ++level)
      seeds.push_back(dailyLevelSeed(date, mode, level));
    return seeds;
  };
  // Today's right seeds with the first two swapped must fail, because each seed is compared with
  // the one for its own level.
  std::vector<uint32_t> swapped = day(kToday, 1, 3);
  std::swap(swapped[0], swapped[1]);
  struct Case {
    const char* what;
    int32_t date;
    std::vector<uint32_t> seeds;
    bool right;
  } cases[] = {
      {"today's three levels", kToday, day(kToday, 1, 3), true},
      {"yesterday's, sent just after midnight", 20261212, day(20261212, 1, 2), true},
      {"two days back", 20261211, day(20261211, 1, 2), false},
      {"tomorrow's", 20261214, day(20261214, 1, 2), false},
      {"today's date on yesterday's levels", kToday, day(20261212, 1, 2), false},
      {"another mode's levels", kToday, day(kToday, 2, 2), false},
      {"two levels in the wrong order", kToday, swapped, false},
      {"no level", kToday, {}, false},
      {"not a date", 20261232, day(20261232, 1, 1), false},
  };
  for (const Case& c : cases) {
    // checkDailySeeds returns a reason only when it refuses, so no value means a pass. Mode 1 is
    // passed every time, so seeds made for mode 2 fail. 20261232 fails because it has a day of 32.
    EXPECT_EQ(!checkDailySeeds(c.date, 1, c.seeds, justAfterMidnight).has_value(), c.right)
        << c.what;
  }
}

TEST(SeedTimes, PlausibleTimesPassAndEachImplausibleOneIsRefused) {
  // Narrows a time to the 32-bit width of a seed; kNow fits in it.
  const auto u = [](int64_t t) { return static_cast<uint32_t>(t); };
  struct Case {
    const char* what;
    std::vector<uint32_t> seeds;
    bool plausible;
  } cases[] = {
      {"one level just begun", {u(kNow)}, true},
      {"levels a minute apart", {u(kNow - 120), u(kNow - 60), u(kNow)}, true},
      {"two levels in the same second", {u(kNow - 5), u(kNow - 5)}, true},
      {"first level exactly at the age limit", {u(kNow - kTwoWeeks), u(kNow)}, true},
      {"a player's clock a day ahead", {u(kNow + kDay)}, true},
      {"no level", {}, false},
      {"first level a second past the age limit", {u(kNow - kTwoWeeks - 1), u(kNow)}, false},
      {"seeds counting down", {u(kNow - 60), u(kNow - 120)}, false},
      {"a later level a second past a day ahead", {u(kNow), u(kNow + kDay + 1)}, false},
      {"small numbers, not times", {1, 2, 3}, false},
      {"the largest seed", {UINT32_MAX}, false},
  };
  // Both edges are inclusive. kNow - 1,209,600 passes and one second earlier fails; kNow + 86400
  // passes and one second later fails. Seeds 1, 2, 3 are far older than the limit, and UINT32_MAX
  // (4294967295) lies more than a day past kNow.
  for (const Case& c : cases) {
    const auto why = checkSeedTimes(c.seeds, kNow, kTwoWeeks);
    EXPECT_EQ(!why.has_value(), c.plausible) << c.what << ": " << why.value_or("");
    // A refusal must name its reason, and value_or("") prints that reason when a case goes wrong.
    if (why) {
      EXPECT_FALSE(why->empty()) << c.what;
    }
  }
}

TEST(SeedTimes, TheAgeLimitIsTheSettingGiven) {
  // A game whose seed is two days old passes under a three-day limit and fails under a one-day
  // limit, so the limit comes from the argument.
  const std::vector<uint32_t> twoDaysOld = {static_cast<uint32_t>(kNow - 2 * kDay)};
  EXPECT_FALSE(checkSeedTimes(twoDaysOld, kNow, 3 * kDay).has_value());
  EXPECT_TRUE(checkSeedTimes(twoDaysOld, kNow, 1 * kDay).has_value());
}

// Each refusal for its own reason: the seeds are judged before anything is replayed, so a true
// game with implausible times is refused for its times.
TEST(VerifySubmission, RefusesEachUnprovenScoreForItsReason) {
  // Three real games: one begun ten minutes before kNow, one begun a minute past the age limit,
  // and one two days ahead of the server's clock.
  const RecordedGame game = playRecordedGame(1, static_cast<uint32_t>(kNow - 600));
  const RecordedGame old = playRecordedGame(1, static_cast<uint32_t>(kNow - kTwoWeeks - 60));
  const RecordedGame ahead = playRecordedGame(1, static_cast<uint32_t>(kNow + 2 * kDay));
  // Dropping the last action of the final level leaves a record that still decodes but whose game
  // is not over.
  GameRecord unfinished = game.record;
  unfinished.levels.back().actions.pop_back();
  const auto submission = [](int mode, int level, uint32_t score, const std::string& record) {
    return Submission{mode, level, score, "BOT", record};
  };
  // The true level and score; each case changes one thing at a time.
  const int l = game.level;
  const uint32_t s = game.score;
  struct Case {
    const char* what;
    Submission submission;
    const char* reason;  // a part of the reason given
  } cases[] = {
      {"the true score", submission(1, l, s, game.text), nullptr},
      {"one point more", submission(1, l, s + 1, game.text), "scores"},
      {"another level", submission(1, l - 1, s, game.text), "ends on level"},
      {"another mode", submission(2, l, s, game.text), "of mode"},
      {"no record", Submission{1, l, s, "BOT"}, "no game record"},
      {"a cut record", submission(1, l, s, game.text.substr(0, 9)), "does not decode"},
      {"a game still in play", submission(1, l, s, encodeGameRecord(unfinished)), "not over"},
      {"a game too old", submission(1, old.level, old.score, old.text), "too long ago"},
      {"a game ahead", submission(1, ahead.level, ahead.score, ahead.text), "a day from now"},
  };
  // A null reason means the submission must pass. Otherwise it must be refused with a reason
  // containing that fragment.
  for (const Case& c : cases) {
    const auto why = verifySubmission(c.submission, kNow, kTwoWeeks);
    if (c.reason == nullptr) {
      EXPECT_FALSE(why.has_value()) << c.what << ": " << why.value_or("");
    } else {
      ASSERT_TRUE(why.has_value()) << c.what;
      EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
    }
  }
}

}  // namespace
