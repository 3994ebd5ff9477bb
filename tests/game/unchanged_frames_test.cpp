// Frames that would draw what is already on screen are neither drawn nor presented, while every
// change (a press, a sparkle, the scrolling background, a window change) is presented at once.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "media/window/render_window_gl.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// Two reds side by side in the bottom row, nothing else that matches.
const BoardPicture kPair = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "......1123",
};

class UnchangedFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    window = dynamic_cast<RenderWindowGL*>(game.window);
    ASSERT_NE(window, nullptr);
    driver.pointAt(1010, 760);  // on no button
  }

  void startPlay() {
    startGameDirectly(driver, 1);
    putBoard(kPair);
    driver.frames(2);
  }

  // Runs `count` frames; how many of them the window presented.
  int presentedIn(int count) {
    const uint64_t before = window->frameCounts().presented;
    const uint64_t skippedBefore = window->frameCounts().skipped;
    driver.frames(count);
    const RenderWindowGL::FrameCounts after = window->frameCounts();
    EXPECT_EQ(after.presented - before + after.skipped - skippedBefore,
              static_cast<uint64_t>(count));
    return static_cast<int>(after.presented - before);
  }

  GameDriver driver;
  RenderWindowGL* window = nullptr;
};

TEST_F(UnchangedFrames, APressThatMarksAGroupIsPresentedAndTheStillBoardAfterItIsNot) {
  startPlay();
  EXPECT_EQ(presentedIn(10), 0);
  const TgaImage before = grabScreen(driver);

  const BoardCell& cell = game.board.cells[96];
  driver.pointAt(cell.x1 + 30, cell.y1 + 30);
  const uint64_t presented = window->frameCounts().presented;
  driver.button(true);
  driver.frame();
  ASSERT_TRUE(game.board.cells[96].marked && game.board.cells[97].marked);
  EXPECT_GT(window->frameCounts().presented, presented);
  driver.button(false);
  driver.frames(3);
  const TgaImage marked = grabScreen(driver);
  EXPECT_GT(differingPixels(before, marked, cell.x1, cell.y1, 120, 60), 100);

  // Still again: skipped, and a read after the skipped frames sees the marked board.
  EXPECT_EQ(presentedIn(10), 0);
  EXPECT_EQ(differingPixels(marked, grabScreen(driver), 0, 0, 1024, 768, 0), 0);
}

TEST_F(UnchangedFrames, ShrinkingBlocksAreDrawnEveryFrameUntilTheyVanish) {
  startPlay();
  const BoardCell& cell = game.board.cells[96];
  driver.clickAt(cell.x1 + 30, cell.y1 + 30);
  driver.clickAt(cell.x1 + 30, cell.y1 + 30);  // the second press removes the group
  driver.pointAt(1010, 760);
  ASSERT_TRUE(game.puzzle.removing);
  int frames = 0, presented = 0;
  while (game.puzzle.removing && frames < 200) {
    presented += presentedIn(1);
    ++frames;
  }
  EXPECT_EQ(presented, frames);
  driver.frames(5);  // the board settles
  EXPECT_EQ(presentedIn(10), 0);
}

TEST_F(UnchangedFrames, TwinklingSparklesArePresentedAndStopWhenNothingIsHovered) {
  startPlay();
  game.sparkles.anchorX = 400;
  game.sparkles.anchorY = 300;
  game.sparkles.shown = true;
  EXPECT_GT(presentedIn(60), 30);
  game.sparkles.shown = false;
  driver.frame();  // the sparkles leave the screen
  EXPECT_EQ(presentedIn(10), 0);
}

TEST_F(UnchangedFrames, TheTitleScrollsSoEveryFrameIsPresented) {
  game.screenState = TitleMenu;
  driver.frames(2);
  EXPECT_EQ(presentedIn(20), 20);
}

TEST_F(UnchangedFrames, WindowChangesPresentTheNextFrameAgain) {
  startPlay();
  EXPECT_EQ(presentedIn(3), 0);
  const bool fullScreen = game.window->isFullScreen();
  game.window->setFullScreen(!fullScreen);
  EXPECT_EQ(presentedIn(1), 1);
  game.window->setFullScreen(fullScreen);
  EXPECT_EQ(presentedIn(1), 1);
  driver.frames(5);  // the display's size and expose events arrive and are drawn for
  EXPECT_EQ(presentedIn(3), 0);
}

}  // namespace
