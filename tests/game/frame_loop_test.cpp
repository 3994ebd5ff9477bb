// The real frame loop, stepped frame by frame with scripted input and a manual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_context.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "tests/support/game_driver.h"

namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(driver.started()) << driver.startError(); }
  GameDriver driver;
};

TEST(FrameLoopFirstFrame, SeesTheWholeTimeSinceStartAndResetsALongScroll) {
  GameDriver driver(GameDriverOptions{.frameMs = 16, .finishLoading = false});
  ASSERT_TRUE(driver.started()) << driver.startError();
  driver.clock.advance(900 - driver.frameStep);
  driver.frame();
  // The previous frame clock starts at 0, so the delta is the clock's whole reading. The clock
  // keeps counting across restarts within one process: 900 ms when this test runs first, more
  // after other tests.
  EXPECT_EQ(game.frameDelta, game.previousFrameClock);
  EXPECT_GE(game.frameDelta, 900u);
  EXPECT_EQ(game.scrollPhase, 0.0f);  // 900 x 0.09 = 81 is past 72
  driver.frame();
  EXPECT_EQ(game.frameDelta, 16u);
  EXPECT_FLOAT_EQ(game.scrollPhase, 16 * 0.09f);
}

TEST_F(FrameLoopTest, ScrollPhaseRunsThroughItsRangeIn800Milliseconds) {
  driver.frame();
  game.scrollPhase = 0.0f;
  float highest = 0.0f;
  int frames = 0;
  while (true) {
    driver.frame();
    ++frames;
    if (game.scrollPhase == 0.0f) break;
    highest = std::max(highest, game.scrollPhase);
    ASSERT_LT(frames, 100);
  }
  EXPECT_LE(highest, 72.0f);
  EXPECT_EQ(frames, 51);  // 51 x 16 ms x 0.09 = 73.4, the first step past 72
}

TEST_F(FrameLoopTest, FrameDeltaIsTakenModulo2To32) {
  driver.frame();
  uint32_t now = getMilliseconds();
  driver.clock.advance(0x100000000ull - now - 8 - driver.frameStep);
  driver.frame();
  EXPECT_EQ(game.previousFrameClock, 0xFFFFFFF8u);
  driver.frame();
  EXPECT_EQ(game.previousFrameClock, 8u);
  EXPECT_EQ(game.frameDelta, 16u);
}

TEST_F(FrameLoopTest, StartUpWritesTheDefaultHighScoresOnAFirstStart) {
  EXPECT_EQ(std::filesystem::file_size(driver.folder.file("HS.raw")), 840u);
  EXPECT_EQ(game.highScores.entries[0][0].score, 200000u);
  EXPECT_EQ(game.puzzle.gameMode, 1);
  EXPECT_NE(game.onlineScores, nullptr);
}

TEST_F(FrameLoopTest, NewGameStateSetsUpAndMovesToPlayOnTheNextFrame) {
  driver.frame();
  startNewGame(game.puzzle, 2);
  game.screenState = NewGame;
  driver.frame();
  EXPECT_EQ(game.screenState, Playing);
  EXPECT_EQ(countBlocks(game.board), 100);
  EXPECT_EQ(game.puzzle.level, 1);
}

TEST_F(FrameLoopTest, EscapeOpensOptionsOnlyDuringPlayAndOnlyOnAFreshPress) {
  driver.frame();
  game.screenState = TitleMenu;
  driver.key(Key::Escape, true);
  driver.frame();
  EXPECT_FALSE(game.optionsOpen);
  // Still held when play begins: the press belongs to the title and does nothing in play.
  game.screenState = Playing;
  driver.frames(3);
  EXPECT_FALSE(game.optionsOpen);
  driver.key(Key::Escape, false);
  driver.frame();
  driver.key(Key::Escape, true);
  driver.frame();
  EXPECT_TRUE(game.optionsOpen);
}

TEST_F(FrameLoopTest, FirstClickOnHighScoresAsksForTheUpload) {
  driver.frame();
  game.screenState = HighScores;
  driver.pointAt(500, 500);
  driver.button(true);
  driver.frame();
  EXPECT_TRUE(game.askUpload);
  EXPECT_TRUE(game.clickLatch);  // held: the latch stays set
  driver.frame();
  EXPECT_TRUE(game.clickLatch);
  driver.button(false);
  driver.frame();
  EXPECT_FALSE(game.clickLatch);  // cleared on a frame with the button up
}

struct ButtonCase {
  ScreenState state;
  int x, y;                // a point on the button
  int sparkleX, sparkleY;  // where the hover sparkles go
};

TEST_F(FrameLoopTest, HoveredButtonsAnchorTheSparkles) {
  const ButtonCase cases[] = {
      {ExitScreen, 540, 710, 527, 697},    // Exit, top-left corner (inclusive)
      {ExitScreen, 716, 765, 527, 697},    // Exit, bottom-right corner
      {ExitScreen, 800, 740, 737, 697},    // web page
      {OnlineScores, 522, 649, 509, 636},  // back
      {OnlineScores, 724, 691, 509, 636},
  };
  driver.frame();
  for (const ButtonCase& c : cases) {
    game.screenState = c.state;
    game.sparkles.shown = false;
    driver.pointAt(c.x, c.y);
    driver.frame();
    EXPECT_TRUE(game.sparkles.shown) << c.x << "," << c.y;
    EXPECT_EQ(game.sparkles.anchorX, c.sparkleX);
    EXPECT_EQ(game.sparkles.anchorY, c.sparkleY);
  }
}

TEST_F(FrameLoopTest, SparklesStayOnTheExitScreenButNotOnTheOnlineScores) {
  driver.frame();
  game.screenState = ExitScreen;
  driver.pointAt(600, 720);
  driver.frame();
  driver.pointAt(100, 100);
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  game.screenState = OnlineScores;
  driver.pointAt(600, 660);
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  driver.pointAt(100, 100);
  driver.frame();
  EXPECT_FALSE(game.sparkles.shown);
}

TEST_F(FrameLoopTest, ExitButtonQuitsOnceAndAHeldPressDoesNotReachTheOtherButton) {
  driver.frame();
  game.screenState = ExitScreen;
  driver.pointAt(600, 720);
  driver.button(true);
  driver.frame();
  EXPECT_TRUE(game.window->isQuitRequested());
  EXPECT_FALSE(game.sparkles.shown);
  // Still holding, the pointer moves onto the web-page button: it must not act (it would
  // leave full screen to open the browser).
  driver.pointAt(800, 740);
  driver.frame();
  EXPECT_TRUE(game.fullScreen);
}

TEST_F(FrameLoopTest, OnlineScoresBackButtonReturnsToModeSelect) {
  driver.frame();
  game.screenState = OnlineScores;
  driver.pointAt(600, 660);
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_TRUE(game.clickLatch);
  EXPECT_FALSE(game.sparkles.shown);
}

TEST_F(FrameLoopTest, PressOutsideAnyButtonDoesNothing) {
  driver.frame();
  game.screenState = ExitScreen;
  driver.pointAt(539, 720);  // one pixel left of Exit
  driver.button(true);
  driver.frame();
  EXPECT_FALSE(game.window->isQuitRequested());
  EXPECT_FALSE(game.clickLatch);
}

}  // namespace
