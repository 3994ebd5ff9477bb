// Reduced motion through the real frame loop: a still title, the intro and the title's
// transitions at their end at once, and play exactly as without it.
#include "game/reduced_motion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_context.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

struct Way {
  const char* name;
  std::vector<std::string> arguments;
  std::string settingsFile;  // empty: none
};

const Way kWays[] = {
    {"command line", {"--reduced-motion"}, ""},
    {"settings file", {}, "music_volume = 30\nreduced_motion = yes\n"},
};

GameDriverOptions optionsFor(const Way& way) {
  GameDriverOptions options;
  if (!way.settingsFile.empty()) options.programFiles["settings.conf"] = way.settingsFile;
  return options;
}

// Runs frames of 16 ms until the title menu shows; returns the screens seen after each frame.
std::set<int> framesToTitle(GameDriver& driver) {
  std::set<int> seen;
  driver.pointAt(1000, 10);
  for (int i = 0; i < 600 && game.screenState != TitleMenu; ++i) {
    driver.frame();
    seen.insert(game.screenState);
  }
  return seen;
}

TEST(ReducedMotion, IntroAndTitleTransitionsShowTheirEndAtOnce) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    GameDriver driver(optionsFor(way), way.arguments);
    ASSERT_TRUE(driver.started()) << driver.startError();
    EXPECT_TRUE(reducedMotion());
    // The first frame after loading is the title, logo whole and every button there.
    EXPECT_EQ(framesToTitle(driver), std::set<int>{TitleMenu});
    EXPECT_EQ(game.intro.logoScale, 1.0f);

    // Play: the frame of the press shows the panel as it stands (the zoom has not begun), and
    // the next one is the mode-select screen, without zoom or strips.
    driver.clickAt(200, 300);
    driver.frame();
    EXPECT_EQ(game.screenState, ModeSelect);
    EXPECT_EQ(game.intro.panelZoom, 1.0f);
  }
}

TEST(ReducedMotion, WithoutItTheIntroPlaysItsStages) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  EXPECT_FALSE(reducedMotion());
  const std::set<int> seen = framesToTitle(driver);
  EXPECT_TRUE(seen.count(IntroLogo) == 1 && seen.count(IntroButtons) == 1);
}

int titleDifferenceOverASecond(const std::vector<std::string>& arguments) {
  GameDriver driver(GameDriverOptions{}, arguments);
  EXPECT_TRUE(driver.started()) << driver.startError();
  framesToTitle(driver);
  driver.frames(5);
  const TgaImage before = grabScreen(driver);
  driver.frames(62);  // 992 ms
  const TgaImage after = grabScreen(driver);
  return differingPixels(before, after, 0, 0, 1024, 768, 0);
}

TEST(ReducedMotion, TheTitleStandsStill) {
  EXPECT_EQ(titleDifferenceOverASecond({"--reduced-motion"}), 0);
  // The pattern drifts without it, so the comparison above can see a change.
  EXPECT_GT(titleDifferenceOverASecond({}), 0);
}

struct PlayedMoves {
  uint32_t score;
  int level;
  std::vector<int> cells;
};

PlayedMoves playTenMoves(const std::vector<std::string>& arguments) {
  GameDriver driver(GameDriverOptions{}, arguments);
  EXPECT_TRUE(driver.started()) << driver.startError();
  game.puzzle.levelSeed = [] { return 700u + static_cast<uint32_t>(game.puzzle.level); };
  startGameFromModeSelect(driver, 1);
  for (int move = 0; move < 10; ++move) {
    const int cell = largestGroupCell(game.board);
    if (cell < 0) break;
    removeGroupByPressing(driver, cell);
  }
  PlayedMoves played{game.puzzle.score, game.puzzle.level, {}};
  for (int i = 0; i < game.board.cellCount; ++i) played.cells.push_back(game.board.cells[i].colour);
  return played;
}

TEST(ReducedMotion, AGamePlaysTheSame) {
  const PlayedMoves still = playTenMoves({"--reduced-motion"});
  const PlayedMoves moving = playTenMoves({});
  EXPECT_GT(still.score, 0u);
  EXPECT_EQ(still.score, moving.score);
  EXPECT_EQ(still.level, moving.level);
  EXPECT_EQ(still.cells, moving.cells);
}

}  // namespace
