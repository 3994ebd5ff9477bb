/*
 * Checks the daily-play calendar and seeds. Dates are whole numbers made of year, month and day
 * digits. They are converted to and from UTC seconds, shifted by days, printed, parsed, and hashed
 * with a game mode and level into a level seed. The last test runs puzzle states set up with
 * useDailySeeds through new games and a resumed level, to show the seed reaches the board.
 */
#include "puzzle/daily_seeds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "puzzle/board.h"
#include "puzzle/level_rules.h"
#include "puzzle/puzzle_state.h"
#include "tests/puzzle/board_pictures.h"

namespace {

TEST(DailyDates, UtcDayOfTimesAroundMidnightAndLeapDays) {
  struct Case {
    int64_t seconds;
    int32_t date;
  } cases[] = {
      {0, 19700101},          {86399, 19700101},      {86400, 19700102},
      {1797119999, 20261212},  // 23:59:59 the evening before
      {1797120000, 20261213}, {1709164800, 20240229}, {951782400, 20000229},
  };
  // 86399 is the last second of the first day and 86400 the first second of the next.
  for (const Case& c : cases) EXPECT_EQ(utcDateOf(c.seconds), c.date) << c.seconds;
  EXPECT_EQ(dayStartSeconds(20261213), 1797120000);
  EXPECT_EQ(dayStartSeconds(19700101), 0);
}

TEST(DailyDates, DaysAddAcrossMonthsYearsAndLeapYears) {
  // 2024 is a leap year and 2023 is not. Neither is 2100, a century year not divisible by 400.
  // Going back 30 days from 13 December lands on 13 November, since November has 30 days.
  EXPECT_EQ(addDays(20261213, -1), 20261212);
  EXPECT_EQ(addDays(20270101, -1), 20261231);
  EXPECT_EQ(addDays(20240228, 1), 20240229);
  EXPECT_EQ(addDays(20230228, 1), 20230301);
  EXPECT_EQ(addDays(21000228, 1), 21000301);
  EXPECT_EQ(addDays(20261213, -30), 20261113);
}

TEST(DailyDates, TextFormsAndCalendarChecks) {
  EXPECT_EQ(formatDayDate(20261213), "13-Dec-2026");
  EXPECT_EQ(formatDayDate(20270105), "05-Jan-2027");
  EXPECT_EQ(formatIsoDate(20270105), "2027-01-05");
  EXPECT_EQ(parseIsoDate("2026-12-13"), 20261213);
  // Each bad text gives 0: a short day, month 13, 29 February in a common year, trailing bytes,
  // slashes, a date before 1970, and a letter in the day.
  for (const char* bad : {"", "2026-12-1", "2026-13-01", "2026-02-29", "20261213xx", "2026/12/13",
                          "1969-12-31", "2026-12-1a"}) {
    EXPECT_EQ(parseIsoDate(bad), 0) << bad;
  }
  EXPECT_TRUE(isCalendarDate(20240229));
  EXPECT_FALSE(isCalendarDate(20230229));
  EXPECT_FALSE(isCalendarDate(20260431));
}

TEST(DailySeeds, SameDayModeAndLevelGiveTheSameSeedAndAnyChangeAnother) {
  // Fixed values: the game and the server of every version must agree on a day's seeds.
  EXPECT_EQ(dailyLevelSeed(20261213, 1, 1), 2165489497u);
  EXPECT_EQ(dailyLevelSeed(20261213, 3, 7), 2014136052u);
  struct Key {
    int32_t date, mode, level;
  } keys[] = {{20261213, 1, 1}, {20261214, 1, 1}, {20261212, 1, 1},  {20271213, 1, 1},
              {20261213, 2, 1}, {20261213, 3, 1}, {20261213, 1, 2},  {20261213, 1, 3},
              {20261213, 2, 2}, {20261214, 2, 1}, {20261213, 1, 100}};
  std::set<uint32_t> seen;
  // Each key is asked twice to show the seed depends only on its three numbers. The set shows that
  // no two keys collide, even keys that differ only in mode, level or year.
  for (const Key& k : keys) {
    const uint32_t seed = dailyLevelSeed(k.date, k.mode, k.level);
    EXPECT_EQ(seed, dailyLevelSeed(k.date, k.mode, k.level));
    EXPECT_TRUE(seen.insert(seed).second) << k.date << " " << k.mode << " " << k.level;
  }
}

TEST(DailySeeds, StatesOnTheDailySeedsFillTheSameBoardsAndResumeOnTheirLevel) {
  auto boardA = std::make_unique<Board>();
  auto boardB = std::make_unique<Board>();
  PuzzleState a, b, otherDay;
  useDailySeeds(a, 20261213);
  useDailySeeds(b, 20261213);
  useDailySeeds(otherDay, 20261214);
  startNewGame(a, 2);
  startNewGame(b, 2);
  startNewGame(otherDay, 2);
  setupNewGame(*boardA, a);
  setupNewGame(*boardB, b);
  EXPECT_EQ(pictureOf(*boardA), pictureOf(*boardB));
  // A new game starts on level 1 and records the seed it used.
  EXPECT_EQ(a.levelSeedUsed, dailyLevelSeed(20261213, 2, 1));
  setupNewGame(*boardB, otherDay);
  EXPECT_NE(pictureOf(*boardA), pictureOf(*boardB));

  // A game resumed on its fourth level asks for that level's seed, whatever it asked before.
  PuzzleState resumed;
  useDailySeeds(resumed, 20261213);
  resumed.gameMode = 2;
  resumed.level = 4;
  // The level is set directly with no game started, so the seed can only come from the state's
  // current mode and level.
  setupLevel(*boardB, resumed);
  EXPECT_EQ(resumed.levelSeedUsed, dailyLevelSeed(20261213, 2, 4));
}

}  // namespace
