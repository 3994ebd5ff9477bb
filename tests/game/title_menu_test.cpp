// The title menu through the real frame loop: its buttons and pages, the high-score page's
// arrows, the How To Play animation on the manual clock, and what the screen shows.
#include <gtest/gtest.h>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/picture/picture.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "tests/support/counting_sound.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// The share of the menu panel's pixels that show unchanged in the screen box (x, y, w, h): below
// 1 where something is written over the panel.
double panelShowing(const TgaImage& screen, int x, int y, int w, int h) {
  const sheet::SpriteRect& p = sheet::kMenuPanel;
  const int sx = p.x1 + x - 104, sy = p.y1 + y - 104;
  return spriteMatch(screen, {sx, sy, sx + w, sy + h}, x, y);
}

class TitleMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    bloop = countPlays(game.bloopSound);
    smallBloop = countPlays(game.smallBloopSound);
    // The intro in one long frame a stage, six for the buttons.
    driver.pointAt(1000, 10);
    runIntroToTitle(driver, 16);
    ASSERT_EQ(game.screenState, TitleMenu);
    bloop->plays = 0;
  }

  // One frame with the button down at (x, y); the button is let go for the next frame.
  void pressAt(int x, int y) {
    driver.pointAt(x, y);
    driver.button(true);
    driver.frame();
    driver.button(false);
  }

  // Leaves the pointer away from every button and lets a frame draw.
  TgaImage screenAfterAFrame() {
    driver.pointAt(1000, 10);
    driver.frame();
    return grabScreen(driver);
  }

  GameDriver driver;
  CountingSound* bloop = nullptr;
  CountingSound* smallBloop = nullptr;
};

TEST_F(TitleMenuTest, EachButtonOpensItsPageWithABloop) {
  struct Case {
    int x, y;  // on the button (corners of the rows are inclusive)
    int page;
    bool latches;
  };
  const Case cases[] = {
      {324, 342, 2, true},  // High Scores, top-right corner
      {122, 445, 3, true},  // How To Play, bottom-left corner
      {200, 540, 5, true},  // Credits
      {200, 480, 4, true},  // Options
  };
  int bloops = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    game.intro.panelZoom = 1.2f;
    game.sparkles.shown = true;
    pressAt(c.x, c.y);
    EXPECT_EQ(game.titlePage, c.page);
    EXPECT_EQ(game.clickLatch, c.latches);
    EXPECT_FALSE(game.sparkles.shown);
    EXPECT_EQ(game.intro.panelZoom, 1.0f);
    EXPECT_EQ(bloop->plays, ++bloops);
    driver.frame();  // let go
  }
  EXPECT_TRUE(game.optionsOpen);
  EXPECT_EQ(game.screenState, TitleMenu);
}

TEST_F(TitleMenuTest, HowToPlayRecordsTheClockAndPlayStartsTheZoomOut) {
  pressAt(200, 420);
  EXPECT_EQ(game.title.helpFrameTime, getMilliseconds());
  driver.frame();
  pressAt(200, 300);
  EXPECT_EQ(game.titlePage, 1);
  driver.frame();
  EXPECT_EQ(game.screenState, TitleZoomOut);
  EXPECT_EQ(game.title.helpFrame, 1);
}

TEST_F(TitleMenuTest, QuitLeavesTheLatchClearAndAHeldPressActsOnTheExitScreen) {
  pressAt(200, 600);
  EXPECT_EQ(game.titlePage, 6);
  EXPECT_FALSE(game.clickLatch);
  // Still held: the next frame switches to the exit screen, and moving onto its Exit button
  // presses it at once.
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.screenState, ExitScreen);
  driver.pointAt(600, 720);
  driver.frame();
  // Its splash picture is read when the exit screen first draws.
  ASSERT_NE(game.splashPicture, nullptr);
  EXPECT_GE(game.splashPicture->getWidth(), 1024.0f);
  EXPECT_TRUE(game.window->isQuitRequested());
}

TEST_F(TitleMenuTest, HoverAnchorsTheSparklesAtTheRowAndClearsThemElsewhere) {
  struct Case {
    int x, y;
    bool shown;
    int anchorY;
  };
  const Case cases[] = {
      {200, 282, true, 270}, {200, 385, true, 330}, {122, 402, true, 390}, {324, 505, true, 450},
      {200, 522, true, 510}, {200, 625, true, 570}, {200, 326, false, 0},  {200, 640, false, 0},
      {121, 300, false, 0},  {700, 200, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    game.sparkles.shown = !c.shown;
    driver.pointAt(c.x, c.y);
    driver.frame();
    EXPECT_EQ(game.sparkles.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(game.sparkles.anchorX, 110);
      EXPECT_EQ(game.sparkles.anchorY, c.anchorY);
    }
  }
  EXPECT_EQ(bloop->plays, 0);  // hovering opens nothing
}

TEST_F(TitleMenuTest, APressDraggedDownTheColumnOpensEachPagePassed) {
  driver.pointAt(200, 360);
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.titlePage, 2);
  EXPECT_TRUE(game.clickLatch);
  driver.pointAt(200, 395);  // between the rows: nothing changes
  driver.frame();
  EXPECT_EQ(game.titlePage, 2);
  EXPECT_EQ(bloop->plays, 1);
  driver.pointAt(200, 410);  // the latch is set, yet How To Play opens
  driver.frame();
  EXPECT_EQ(game.titlePage, 3);
  EXPECT_EQ(bloop->plays, 2);
  driver.frame();  // held on the same button: the page is open already, no sound
  EXPECT_EQ(bloop->plays, 2);
  driver.pointAt(200, 540);
  driver.frame();
  EXPECT_EQ(game.titlePage, 5);
  EXPECT_EQ(bloop->plays, 3);
  driver.pointAt(200, 600);
  driver.frame();
  EXPECT_EQ(game.titlePage, 6);
  EXPECT_EQ(bloop->plays, 4);
}

TEST_F(TitleMenuTest, OptionsHandsTheInputToThePanelWhileItIsOpen) {
  pressAt(200, 480);
  driver.frame();
  EXPECT_TRUE(game.optionsOpen);
  EXPECT_EQ(game.titlePage, 4);
  // A press on another title button does not reach the title while the panel is open.
  pressAt(200, 360);
  EXPECT_EQ(game.titlePage, 4);
  EXPECT_EQ(bloop->plays, 1);
}

TEST_F(TitleMenuTest, HighScorePageStartsAtModeTwoAndItsArrowsStepOncePerPress) {
  pressAt(200, 360);
  TgaImage screen = screenAfterAFrame();
  EXPECT_EQ(game.title.highScoreMode, 2);
  EXPECT_GT(spriteMatch(screen, sheet::kArrowNext, 755, 565), 0.9);
  EXPECT_GT(spriteMatch(screen, sheet::kArrowPrevious, 380, 565), 0.9);

  // Next: a held press steps once; at mode 3 the next arrow is gone and does nothing.
  driver.pointAt(800, 600);
  driver.button(true);
  driver.frames(3);
  driver.button(false);
  EXPECT_EQ(game.title.highScoreMode, 3);
  EXPECT_EQ(smallBloop->plays, 1);
  driver.clickAt(750, 566);
  EXPECT_EQ(game.title.highScoreMode, 3);
  EXPECT_EQ(smallBloop->plays, 1);
  screen = screenAfterAFrame();
  EXPECT_LT(spriteMatch(screen, sheet::kArrowNext, 755, 565), 0.5);
  EXPECT_GT(spriteMatch(screen, sheet::kArrowPrevious, 380, 565), 0.9);
  EXPECT_GT(spriteMatch(screen, sheet::kModeCaptions[2], 530, 555), 0.9);

  // Previous, down to mode 1, where only the next arrow shows.
  driver.clickAt(497, 632);
  driver.clickAt(379, 566);
  driver.clickAt(420, 600);
  EXPECT_EQ(game.title.highScoreMode, 1);
  EXPECT_EQ(smallBloop->plays, 3);
  screen = screenAfterAFrame();
  EXPECT_GT(spriteMatch(screen, sheet::kArrowNext, 755, 565), 0.9);
  EXPECT_LT(spriteMatch(screen, sheet::kArrowPrevious, 380, 565), 0.5);
  EXPECT_GT(spriteMatch(screen, sheet::kModeCaptions[0], 543, 560), 0.9);

  // The arrows act on the high-score page only.
  pressAt(200, 540);
  driver.frame();
  driver.clickAt(800, 600);
  EXPECT_EQ(game.title.highScoreMode, 1);
}

TEST_F(TitleMenuTest, HowToPlayFramesFollowTheirTimesAndStartAgainFromTheFirst) {
  driver.frameStep = 0;  // the clock moves only as the test says
  pressAt(200, 420);
  driver.frame();
  EXPECT_EQ(game.title.helpFrame, 1);
  // Each picture stays for its time and gives way one millisecond after it.
  const uint32_t times[4] = {1000, 600, 600, 1400};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k + 1);
    driver.clock.advance(times[k]);
    driver.frame();
    EXPECT_EQ(game.title.helpFrame, k + 1);
    driver.clock.advance(1);
    driver.frame();
    EXPECT_EQ(game.title.helpFrame, k == 3 ? 1 : k + 2);
  }

  // Pressing How To Play again on its open page restarts the time of the picture shown.
  driver.clock.advance(1001);
  driver.frame();
  ASSERT_EQ(game.title.helpFrame, 2);
  driver.clock.advance(500);
  pressAt(200, 420);
  driver.clock.advance(599);
  driver.frame();
  EXPECT_EQ(game.title.helpFrame, 2);

  // Another page sets the animation back to its first picture.
  pressAt(200, 540);
  driver.frame();
  EXPECT_EQ(game.title.helpFrame, 1);
  pressAt(200, 420);
  driver.clock.advance(1000);
  driver.frame();
  EXPECT_EQ(game.title.helpFrame, 1);
}

TEST_F(TitleMenuTest, ScreenShowsTheMainPageThenTheOpenPagesLook) {
  TgaImage screen = screenAfterAFrame();
  EXPECT_GT(spriteMatch(screen, sheet::kMainPagePicture, 385, 274), 0.95);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const int labelX[6] = {140, 127, 125, 160, 160, 180};
    const int labelY[6] = {293, 353, 413, 471, 533, 593};
    EXPECT_GT(spriteMatch(screen, sheet::kTitleLabels[k], labelX[k], labelY[k]), 0.95);
    // The button's ends, left and right of its label.
    EXPECT_GT(spriteMatch(screen, {170, 658, 190, 712}, 120, 280 + 60 * k), 0.95);
    EXPECT_GT(spriteMatch(screen, {360, 658, 380, 712}, 310, 280 + 60 * k), 0.95);
  }
  // The logo, apart from the corner the main-page picture covers.
  EXPECT_GT(spriteMatch(screen, {164, 79, 329, 254}, 220, 130), 0.95);
  // The footer with its underline, and the version line.
  EXPECT_LT(panelShowing(screen, 300, 634, 400, 20), 0.9);
  EXPECT_TRUE(pixelIs(screen, 500, 659, 46, 120, 201));
  EXPECT_LT(panelShowing(screen, 840, 111, 68, 20), 0.9);

  // The high-score page: the open look on its button, the table's rows, the caption of mode 2.
  pressAt(200, 360);
  screen = screenAfterAFrame();
  EXPECT_GT(spriteMatch(screen, {384, 658, 404, 712}, 120, 340), 0.95);
  EXPECT_LT(spriteMatch(screen, {170, 658, 190, 712}, 120, 340), 0.5);
  EXPECT_LT(spriteMatch(screen, sheet::kMainPagePicture, 385, 274), 0.5);
  EXPECT_GT(spriteMatch(screen, sheet::kCaptionFrameLeft, 545, 575), 0.5);
  EXPECT_GT(spriteMatch(screen, sheet::kModeCaptions[1], 540, 560), 0.9);
  for (int i = 0; i < 10; ++i) {
    const int y = 310 + 25 * i;
    EXPECT_LT(panelShowing(screen, 375, y, 100, 20), 0.9) << "name of row " << i;
    EXPECT_LT(panelShowing(screen, 650, y, 10, 20), 0.9) << "level of row " << i;
    EXPECT_LT(panelShowing(screen, 810, y, 60, 20), 0.9) << "score of row " << i;
  }

  // How To Play: the first picture of the animation beside its texts.
  pressAt(200, 420);
  screen = screenAfterAFrame();
  EXPECT_GT(spriteMatch(screen, sheet::kHelpFrames[0], 370, 325), 0.95);
  EXPECT_LT(panelShowing(screen, 600, 300, 200, 24), 0.9);  // the heading
  EXPECT_LT(panelShowing(screen, 522, 350, 300, 30), 0.9);  // the two steps
  EXPECT_LT(panelShowing(screen, 522, 400, 300, 15), 0.9);
  EXPECT_LT(panelShowing(screen, 370, 475, 100, 20), 0.9);  // the objective
  EXPECT_LT(panelShowing(screen, 370, 510, 500, 40), 0.9);

  // Credits: three headings, a name under each of the first two, the testers' paragraph.
  pressAt(200, 540);
  screen = screenAfterAFrame();
  for (int y : {305, 343, 395, 433, 485, 523}) {
    EXPECT_LT(panelShowing(screen, 520, y, 200, 24), 0.95) << y;
  }
}

}  // namespace
