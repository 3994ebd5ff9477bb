// The daily challenge in the game: the switch on mode select, daily games dealt from the day's
// seeds (the same boards in two game processes, other boards on another day or in a normal
// game), a daily game of an earlier day resumed as that day's game, and a daily game played to
// its end, sent and ranked in its day's table by the score server program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/saved_game.h"
#include "media/tools/system_dialogs.h"
#include "online/net_online_scores.h"
#include "online/online_config.h"
#include "puzzle/daily_seeds.h"
#include "puzzle/game_record.h"
#include "scores/high_score_table.h"
#include "tests/server/running_server.h"
#include "tests/support/game_driver.h"
#include "tests/support/page_fetch.h"
#include "tests/support/play_bot.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSwitchX = 604;
constexpr int kSwitchY = 24;
constexpr int kBadgeX[3] = {222, 513, 857};
constexpr int kBadgeY = 542;
constexpr int kRestX = 1010;
constexpr int kRestY = 760;

// Sets TESSELLIX_DATE for the scope (unset when empty), and puts it back after.
class DateVariable {
 public:
  explicit DateVariable(const char* value) {
    if (const char* old = std::getenv("TESSELLIX_DATE")) {
      had = true;
      before = old;
    }
    if (value != nullptr && *value != '\0') {
      setenv("TESSELLIX_DATE", value, 1);
    } else {
      unsetenv("TESSELLIX_DATE");
    }
  }
  ~DateVariable() {
    if (had) {
      setenv("TESSELLIX_DATE", before.c_str(), 1);
    } else {
      unsetenv("TESSELLIX_DATE");
    }
  }

 private:
  bool had = false;
  std::string before;
};

// The board as the frame shows it: for each cell the colour (1..6) whose block picture of the
// mode matches the cell best, 0 for an empty cell.
std::vector<int> boardOnScreen(const TgaImage& screen, int mode) {
  std::vector<int> colours;
  for (int i = 0; i < game.board.cellCount; ++i) {
    const BoardCell& cell = game.board.cells[i];
    int best = 0;
    double bestMatch = 0.8;
    for (int colour = 1; colour <= 6; ++colour) {
      const double match = spriteMatch(screen, sheet::blockRect(mode, colour), cell.x1, cell.y1);
      if (match > bestMatch) {
        best = colour;
        bestMatch = match;
      }
    }
    colours.push_back(best);
  }
  return colours;
}

class DailySwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    game.screenState = ModeSelect;
    driver.pointAt(kRestX, kRestY);
    driver.frame();
  }
  DateVariable date{"2026-12-13"};
  GameDriver driver;
};

TEST_F(DailySwitchTest, APressTurnsTheSwitchOnAndOffAndNothingElseOnTheScreenChanges) {
  const TgaImage off = grabScreen(driver);
  EXPECT_GT(spriteMatch(off, sheet::kDailySwitchOff, kSwitchX, kSwitchY), 0.9);
  for (int x : kBadgeX) EXPECT_LT(spriteMatch(off, sheet::kDailyBadge, x, kBadgeY), 0.5);

  driver.pointAt(660, 160);
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);  // the switch is a button like the panels
  driver.clickAt(660, 160);
  EXPECT_TRUE(game.daily.on);
  EXPECT_EQ(game.screenState, ModeSelect);
  driver.pointAt(kRestX, kRestY);
  driver.frame();
  const TgaImage on = grabScreen(driver);
  EXPECT_GT(spriteMatch(on, sheet::kDailySwitchOn, kSwitchX, kSwitchY), 0.9);
  for (int x : kBadgeX) EXPECT_GT(spriteMatch(on, sheet::kDailyBadge, x, kBadgeY), 0.9) << x;

  // Outside the switch and the badges the two frames are the same pixels.
  const int w = sheet::kDailySwitchOn.width(), h = sheet::kDailySwitchOn.height();
  const int bw = sheet::kDailyBadge.width(), bh = sheet::kDailyBadge.height();
  EXPECT_EQ(differingPixels(off, on, 0, 0, 1024, kSwitchY), 0);
  EXPECT_EQ(differingPixels(off, on, 0, kSwitchY, kSwitchX, h), 0);
  EXPECT_EQ(differingPixels(off, on, kSwitchX + w, kSwitchY, 1024 - kSwitchX - w, h), 0);
  EXPECT_EQ(differingPixels(off, on, 0, kSwitchY + h, 1024, kBadgeY - kSwitchY - h), 0);
  int x = 0;
  for (int badgeX : kBadgeX) {
    EXPECT_EQ(differingPixels(off, on, x, kBadgeY, badgeX - x, bh), 0);
    x = badgeX + bw;
  }
  EXPECT_EQ(differingPixels(off, on, x, kBadgeY, 1024 - x, bh), 0);
  EXPECT_EQ(differingPixels(off, on, 0, kBadgeY + bh, 1024, 768 - kBadgeY - bh), 0);

  driver.clickAt(660, 160);
  EXPECT_FALSE(game.daily.on);
  driver.pointAt(kRestX, kRestY);
  driver.frame();
  EXPECT_EQ(differingPixels(off, grabScreen(driver), 0, 0, 1024, 768), 0);
}

TEST_F(DailySwitchTest, TheSwitchIsTheFirstControlOfTheKeyboardFocus) {
  driver.key(Key::Tab, true);
  driver.frame();
  driver.key(Key::Tab, false);
  driver.frame();
  ASSERT_TRUE(game.focus.shown);
  driver.key(Key::Enter, true);
  driver.frame();
  driver.key(Key::Enter, false);
  driver.frame();
  EXPECT_TRUE(game.daily.on);
  EXPECT_EQ(game.screenState, ModeSelect);
}

TEST_F(DailySwitchTest, TheSwitchShowsTheDayOfTheVariable) {
  // The date's window of the switch: the same day draws the same text, another day another.
  const int x = kSwitchX + sheet::kDailyDateBand.x1, y = kSwitchY + sheet::kDailyDateBand.y1;
  const int w = sheet::kDailyDateBand.width(), h = sheet::kDailyDateBand.height();
  const TgaImage first = grabScreen(driver);
  EXPECT_GT(pixelsOfColour(first, x, y, w, h, 48, 120, 204, 40), 40);  // the blue letters
  driver.frame();
  EXPECT_EQ(differingPixels(first, grabScreen(driver), x, y, w, h), 0);
  setenv("TESSELLIX_DATE", "2026-12-14", 1);
  driver.frame();
  EXPECT_GT(differingPixels(first, grabScreen(driver), x, y, w, h), 10);
}

// A daily game and a normal one after it, each started from its panel.
TEST_F(DailySwitchTest, APanelStartsTheDaysGameOfItsModeWhileTheSwitchIsOn) {
  game.puzzle.levelSeed = [] { return 4242u; };
  game.daily.on = true;
  startGameFromModeSelect(driver, 3);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_TRUE(game.gameRecord.daily);
  EXPECT_EQ(game.gameRecord.dailyDate, 20261213);
  ASSERT_EQ(game.gameRecord.levels.size(), 1u);
  EXPECT_EQ(game.gameRecord.levels[0].seed, dailyLevelSeed(20261213, 3, 1));
  EXPECT_EQ(game.puzzle.levelSeedUsed, dailyLevelSeed(20261213, 3, 1));

  game.daily.on = false;
  startGameFromModeSelect(driver, 3);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_FALSE(game.gameRecord.daily);
  EXPECT_EQ(game.gameRecord.dailyDate, 0);
  // A normal game takes its seeds from the usual source again, the clock.
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  EXPECT_NEAR(static_cast<double>(game.gameRecord.levels[0].seed), now, 5.0);
}

// A daily game left on a day and resumed two days later goes on as that day's game: its next
// level is that day's, and its record keeps the day.
TEST(DailyResume, AGameOfAnEarlierDayResumesAsThatDaysGame) {
  std::string saved;
  {
    DateVariable date("2026-12-11");
    GameDriver driver(GameDriverOptions{.frameMs = 100});
    ASSERT_TRUE(driver.started()) << driver.startError();
    game.daily.on = true;
    startGameFromModeSelect(driver, 1);
    ASSERT_EQ(game.screenState, Playing);
    removeGroupByPressing(driver, largestGroupCell(game.board));
    flushSavedGame();
    saved = programFile(driver, "saved-game.txt");
  }
  GameRecord record;
  ASSERT_EQ(decodeGameRecord(saved, record), RecordError::None) << saved;
  ASSERT_TRUE(record.daily);
  ASSERT_EQ(record.dailyDate, 20261211);

  DateVariable date("2026-12-13");
  GameDriver driver(GameDriverOptions{.frameMs = 100, .programFiles = {{"saved-game.txt", saved}}});
  ASSERT_TRUE(driver.started()) << driver.startError();
  driver.pointAt(1000, 10);
  runIntroToTitle(driver, 100);
  ASSERT_EQ(game.screenState, TitleMenu);
  driver.clickAt(200, 300);
  for (int i = 0; i < 200 && game.screenState != Playing; ++i) driver.frame();
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_EQ(game.gameRecord, record);
  // Level 1 played to its end; the next level, if the game goes on, is the earlier day's.
  for (int presses = 0; !game.puzzle.levelOver && presses < 200; ++presses)
    removeGroupByPressing(driver, largestGroupCell(game.board));
  ASSERT_TRUE(game.puzzle.levelOver);
  ASSERT_FALSE(game.puzzle.gameOver) << "the day's first level must be one the bot clears";
  driver.clickAt(kContinueX, kContinueY);
  ASSERT_EQ(game.puzzle.level, 2);
  ASSERT_EQ(game.gameRecord.levels.size(), 2u);
  EXPECT_EQ(game.gameRecord.levels[1].seed, dailyLevelSeed(20261211, 1, 2));
  EXPECT_TRUE(game.gameRecord.daily);
  EXPECT_EQ(game.gameRecord.dailyDate, 20261211);
}

// One game process: run by the test below as a new process of this test program (a fork of a
// process that has had a window would inherit its locks), it is started with the arguments in
// TX_DAILY_CHILD_ARGS, plays a game of the mode in TX_DAILY_CHILD_MODE from mode select and
// writes to TX_DAILY_CHILD_OUT what it saw: the first board as the frame showed it, the cells
// pressed on level 1, and the second level's board.
TEST(DailyGameProcess, DISABLED_PlaysAGameAndWritesTheBoardsItShowed) {
  const char* out = std::getenv("TX_DAILY_CHILD_OUT");
  const char* args = std::getenv("TX_DAILY_CHILD_ARGS");
  const char* modeText = std::getenv("TX_DAILY_CHILD_MODE");
  ASSERT_TRUE(out != nullptr && args != nullptr && modeText != nullptr);
  const int mode = std::atoi(modeText);
  std::vector<std::string> arguments;
  if (*args != '\0') arguments.emplace_back(args);
  GameDriver driver(GameDriverOptions{}, arguments);
  ASSERT_TRUE(driver.started()) << driver.startError();
  auto board = [&] {
    driver.pointAt(kRestX, kRestY);
    driver.frame();
    std::string text;
    for (int colour : boardOnScreen(grabScreen(driver), mode)) text += char('0' + colour);
    return text + "\n";
  };
  startGameFromModeSelect(driver, mode);
  std::string seen = board();
  for (int presses = 0; !game.puzzle.levelOver && presses < 200; ++presses) {
    const int cell = largestGroupCell(game.board);
    seen += std::to_string(cell) + " ";
    removeGroupByPressing(driver, cell);
  }
  seen += "\n";
  if (game.puzzle.gameOver) {
    seen += "game over on level 1\n";
  } else {
    driver.clickAt(kContinueX, kContinueY);
    seen += board();
  }
  std::ofstream(out) << seen;
}

// Runs the process above with TESSELLIX_DATE=`date` (unset when null) and returns what it saw.
std::string playInAChildProcess(const TempFolder& folder, const char* date, const char* argument,
                                int mode) {
  static int runs = 0;
  const std::string out = folder.file("seen-" + std::to_string(++runs) + ".txt");
  const pid_t child = fork();
  if (child == 0) {
    if (date != nullptr) {
      setenv("TESSELLIX_DATE", date, 1);
    } else {
      unsetenv("TESSELLIX_DATE");
    }
    setenv("TX_DAILY_CHILD_OUT", out.c_str(), 1);
    setenv("TX_DAILY_CHILD_ARGS", argument, 1);
    setenv("TX_DAILY_CHILD_MODE", std::to_string(mode).c_str(), 1);
    // Under AddressSanitizer the process skips LeakSanitizer's pass at exit: the same start-up
    // and play are leak-checked in this program's own tests, and the pass's tracer now and then
    // crashes beside the GL threads of a process that had a window.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = asan != nullptr ? std::string(asan) + ":" : std::string();
    setenv("ASAN_OPTIONS", (options + "detect_leaks=0").c_str(), 1);
    execl("/proc/self/exe", "game_tests", "--gtest_also_run_disabled_tests",
          "--gtest_filter=DailyGameProcess.*", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(out);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "failed: the process ended with status " + std::to_string(status) + "; " + text;
  }
  return text;
}

std::string firstBoard(const std::string& seen) {
  return seen.substr(0, seen.find('\n'));
}

// Two processes on the same day with --daily show the same boards; another day, or a normal game,
// another first board.
TEST(DailyGames, TwoGameProcessesOfOneDayShowTheSameBoards) {
  TempFolder folder;
  const std::string first = playInAChildProcess(folder, "2026-12-13", "--daily", 2);
  const std::string second = playInAChildProcess(folder, "2026-12-13", "--daily", 2);
  const std::string otherDay = playInAChildProcess(folder, "2026-12-14", "--daily", 2);
  const std::string normal = playInAChildProcess(folder, "2026-12-13", "", 2);
  for (const std::string* seen : {&first, &second, &otherDay, &normal}) {
    ASSERT_EQ(seen->rfind("failed", 0), std::string::npos) << *seen;
    // Every cell of a first board holds a block that the frame shows recognisably.
    ASSERT_EQ(firstBoard(*seen).size(), 100u) << *seen;
    EXPECT_EQ(firstBoard(*seen).find('0'), std::string::npos) << *seen;
  }
  EXPECT_EQ(first.find("game over"), std::string::npos) << "the day's level 1 must be cleared";
  // The whole text: the first board, the same presses, and the second level's board.
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 3) << first;
  EXPECT_NE(firstBoard(otherDay), firstBoard(first));
  EXPECT_NE(firstBoard(normal), firstBoard(first));
}

std::vector<std::string> openedUrls;
void recordUrl(const char* url, bool) {
  openedUrls.emplace_back(url);
}

// A daily game played to its end through the frame loop and sent with Yes: the server program,
// taking its day from the variable, ranks it in that day's table, on the game's screen and on the
// day's page, and not in the weekly list.
TEST(DailyGames, ADailyGameSentIsRankedInItsDaysTableAndNotTheWeeklyList) {
  DateVariable date("2026-12-13");
  TempFolder data;
  RunningServer server(data.file("scores.sqlite"), {"--quiet", "--date-from-environment"},
                       ScoreChecks::RecordsOnly);
  ASSERT_GT(server.port(), 0);
  GameDriver driver(GameDriverOptions{}, {"--daily"});
  ASSERT_TRUE(driver.started()) << driver.startError();
  game.onlineScores = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});
  openedUrls.clear();
  setUrlOpenerForTesting(recordUrl);

  startGameFromModeSelect(driver, 2);
  ASSERT_EQ(game.screenState, Playing);
  ASSERT_TRUE(game.gameRecord.daily);
  ASSERT_TRUE(playToGameOver(driver));
  ASSERT_TRUE(game.puzzle.gameOver);
  driver.pointAt(100, 700);
  driver.clickAt(kContinueX, kContinueY);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  driver.typeLetters("DAY");
  driver.tap(Key::Enter);
  ASSERT_EQ(game.screenState, HighScores);
  // The score counts in the local table of its mode, as any game's does.
  const auto& table = game.highScores.entries[1];
  const auto entered = std::find_if(std::begin(table), std::end(table),
                                    [](const HighScoreEntry& entry) { return entry.isNew == 1; });
  ASSERT_NE(entered, std::end(table));
  EXPECT_EQ(highScoreName(*entered), "DAY");
  EXPECT_EQ(entered->score, game.puzzle.score);
  driver.clickAt(500, 300);
  ASSERT_TRUE(game.askUpload);
  driver.clickAt(400, 430);
  ASSERT_EQ(game.screenState, OnlineScores);
  driver.pointAt(1010, 10);
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (game.onlineScores->state() == RequestState::Busy &&
         std::chrono::steady_clock::now() < deadline) {
    driver.frame();
  }
  driver.frame();
  ASSERT_EQ(game.onlineScores->state(), RequestState::Done) << game.onlineScores->errorMessage();
  EXPECT_EQ(game.onlineScores->playerPosition(), 1);
  ASSERT_EQ(game.onlineScores->entryCount(), 1);
  EXPECT_STREQ(game.onlineScores->entries()[0].name, "DAY");
  EXPECT_EQ(static_cast<uint32_t>(game.onlineScores->entries()[0].score), game.puzzle.score);
  EXPECT_STREQ(game.onlineScores->purgeLine(), "Daily challenge of 13-Dec-2026");
  // The player's row in gold and the day's line under the rows, on the screen.
  const TgaImage screen = grabScreen(driver);
  EXPECT_GT(pixelsOfColour(screen, 200, 160, 600, 17, 252, 204, 84, 60), 20);
  EXPECT_GT(pixelsOfColour(screen, 200, 543, 300, 17, 48, 120, 204, 60), 20);

  driver.clickAt(850, 670);  // the web-page button
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], webSiteRoot() + "/daily?d=2&date=2026-12-13");
  setUrlOpenerForTesting(nullptr);

  const FetchedPage dailyPage = fetchPage(server.port(), "/daily?d=2&date=2026-12-13");
  EXPECT_EQ(dailyPage.status, 200);
  EXPECT_NE(dailyPage.body.find(">DAY<"), std::string::npos) << dailyPage.body;
  const FetchedPage weeklyPage = fetchPage(server.port(), "/scores.php?gid=tsx&d=2");
  EXPECT_EQ(weeklyPage.status, 200);
  EXPECT_EQ(weeklyPage.body.find("DAY"), std::string::npos);
}

}  // namespace
