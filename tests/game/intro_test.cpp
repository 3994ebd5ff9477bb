// The intro after loading (the falling panel, the logo, the unfolding buttons) and the way from
// the title's Play to mode select, through the real frame loop on the manual clock.
#include <gtest/gtest.h>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "tests/support/counting_sound.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_reads.h"

namespace {

// Frames until the state changes from `state`, at most `limit`.
int framesIn(GameDriver& driver, ScreenState state, int limit = 400) {
  int frames = 0;
  while (game.screenState == state && frames < limit) {
    driver.frame();
    ++frames;
  }
  return frames;
}

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    whistle = countPlays(game.whistleSound);
    backdrop = countPlays(game.backdropSound);
    whopsplt = countPlays(game.whopspltSound);
    bloop = countPlays(game.bloopSound);
    driver.pointAt(1000, 10);  // the pointer out of the way of the menu
  }

  // Runs the intro in one long frame a stage (six for the buttons), ending on the title menu.
  void skipIntro() {
    const uint32_t step = driver.frameStep;
    driver.frameStep = 60000;
    framesIn(driver, IntroPanel);
    framesIn(driver, IntroLogo);
    framesIn(driver, IntroButtons);
    driver.frameStep = step;
    ASSERT_EQ(game.screenState, TitleMenu);
  }

  void pressAt(int x, int y) {
    driver.pointAt(x, y);
    driver.button(true);
    driver.frame();
    driver.button(false);
  }

  GameDriver driver;
  CountingSound* whistle = nullptr;
  CountingSound* backdrop = nullptr;
  CountingSound* whopsplt = nullptr;
  CountingSound* bloop = nullptr;
};

TEST_F(IntroTest, FromTheEndOfLoadingThePanelLogoAndButtonsArriveInTurn) {
  EXPECT_EQ(game.screenState, IntroPanel);
  EXPECT_EQ(game.intro.panelY, -570.0f);

  // The panel: the speed grows by 16 x 0.03 each frame and is added once a frame, so the panel
  // passes 106 on the 53rd frame (-570 + 0.48 x 53 x 54 / 2 = 116.9).
  driver.frame();
  EXPECT_EQ(whistle->plays, 1);
  EXPECT_EQ(framesIn(driver, IntroPanel) + 1, 53);
  EXPECT_EQ(game.screenState, IntroLogo);
  EXPECT_EQ(whistle->plays, 1);
  EXPECT_EQ(whistle->stops, 1);
  EXPECT_EQ(backdrop->plays, 1);
  EXPECT_EQ(game.intro.panelY, 0.0f);
  EXPECT_EQ(game.intro.panelSpeed, 0.0f);

  // The logo: 250 ms, here 32 frames of 8 ms (31 make 248).
  driver.frameStep = 8;
  EXPECT_EQ(framesIn(driver, IntroLogo), 32);
  EXPECT_EQ(whopsplt->plays, 1);
  EXPECT_EQ(game.intro.logoScale, 1.0f);
  EXPECT_EQ(game.screenState, IntroButtons);

  // The buttons: 95 / 0.8 = 118.75 ms each, 15 frames of 8 ms (14 make 112), a bloop each.
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(game.intro.button, b);
    EXPECT_EQ(bloop->plays, b);
    driver.frames(14);
    EXPECT_EQ(game.intro.button, b) << "button " << b << " finished early";
    EXPECT_EQ(bloop->plays, b + 1);
    driver.frame();
  }
  EXPECT_EQ(game.screenState, TitleMenu);
  EXPECT_EQ(game.intro.button, 0);
  EXPECT_EQ(game.intro.slide, 20.0f);
  EXPECT_EQ(bloop->plays, 6);
  EXPECT_EQ(game.titlePage, 0);
}

TEST_F(IntroTest, AVeryLongFrameEndsAnyStageInOneStepWithItsEndValues) {
  struct Stage {
    ScreenState state;
    int button;  // the unfolding button, for state 2
    ScreenState nextState;
    int nextButton;
    CountingSound* sound;  // the stage's sound, played once
  };
  const Stage stages[] = {
      {IntroPanel, 0, IntroLogo, 0, whistle},     {IntroLogo, 0, IntroButtons, 0, whopsplt},
      {IntroButtons, 2, IntroButtons, 3, bloop},  {IntroButtons, 5, TitleMenu, 0, bloop},
      {TitleZoomOut, 0, ModeSlideIn, 0, nullptr}, {ModeSlideIn, 0, ModeSelect, 0, bloop},
  };
  driver.frameStep = 60000;
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.state);
    game.screenState = s.state;
    game.intro.button = s.button;
    game.intro.panelY = -570.0f;
    game.intro.panelSpeed = 0.0f;
    game.intro.logoScale = 0.0f;
    game.intro.slide = 20.0f;
    game.intro.panelZoom = 1.0f;
    const int before = s.sound != nullptr ? s.sound->plays : 0;
    driver.frame();
    EXPECT_EQ(game.screenState, s.nextState);
    EXPECT_EQ(game.intro.button, s.nextButton);
    EXPECT_EQ(game.intro.panelY, s.state == IntroPanel ? 0.0f : -570.0f);
    EXPECT_EQ(game.intro.panelSpeed, 0.0f);
    EXPECT_EQ(game.intro.logoScale, s.state == IntroLogo ? 1.0f : 0.0f);
    EXPECT_EQ(game.intro.slide, 20.0f);
    EXPECT_EQ(game.intro.panelZoom, 1.0f);
    if (s.sound != nullptr) {
      EXPECT_EQ(s.sound->plays, before + 1);
    }
  }
  EXPECT_EQ(backdrop->plays, 1);
}

TEST_F(IntroTest, PlayZoomsOutUnfoldsTheStripsAndTheBackBarReturnsStraightToTheButtons) {
  skipIntro();
  const int whopspltBefore = whopsplt->plays;
  driver.frameStep = 8;
  pressAt(220, 300);  // Play
  EXPECT_EQ(game.titlePage, 1);
  EXPECT_EQ(game.screenState, TitleMenu);

  // The frame after the press draws the title and the zoom-out's first step over it.
  driver.pointAt(1000, 10);
  driver.frame();
  EXPECT_EQ(game.screenState, TitleZoomOut);
  EXPECT_FLOAT_EQ(game.intro.panelZoom, 1.008f);
  // 500 ms: 63 steps of 8 ms in all (62 make 496).
  EXPECT_EQ(framesIn(driver, TitleZoomOut) + 1, 63);
  EXPECT_EQ(game.screenState, ModeSlideIn);
  EXPECT_EQ(game.intro.panelZoom, 1.0f);

  // The strips: 460 / 3 = 153 ms, 20 frames of 8 ms, with one bloop.
  const int bloopsBefore = bloop->plays;
  EXPECT_EQ(framesIn(driver, ModeSlideIn), 20);
  EXPECT_EQ(bloop->plays, bloopsBefore + 1);
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_EQ(game.intro.slide, 20.0f);

  // Back: one frame of the whole logo, without its sound, then the buttons unfold again.
  driver.clickAt(500, 700);
  EXPECT_EQ(game.screenState, IntroButtons);
  EXPECT_EQ(game.titlePage, 0);
  EXPECT_EQ(whopsplt->plays, whopspltBefore);
  EXPECT_EQ(framesIn(driver, IntroButtons), 6 * 15);
  EXPECT_EQ(game.screenState, TitleMenu);
}

TEST_F(IntroTest, TitleButtonsStayLiveDuringTheTransitions) {
  skipIntro();
  driver.frameStep = 8;
  pressAt(220, 300);  // Play
  driver.pointAt(1000, 10);
  driver.frames(40);
  ASSERT_EQ(game.screenState, TitleZoomOut);
  ASSERT_GT(game.intro.panelZoom, 1.3f);

  // High Scores during the zoom-out: its page is set and the zoom starts again.
  pressAt(200, 360);
  EXPECT_EQ(game.titlePage, 2);
  EXPECT_EQ(game.intro.panelZoom, 1.0f);
  EXPECT_EQ(game.screenState, TitleZoomOut);
  driver.pointAt(1000, 10);
  EXPECT_EQ(framesIn(driver, TitleZoomOut), 63);

  // Options during the strips: the panel is marked open; the strips go on.
  ASSERT_EQ(game.screenState, ModeSlideIn);
  pressAt(200, 480);
  EXPECT_TRUE(game.optionsOpen);
  EXPECT_EQ(game.titlePage, 4);
  driver.pointAt(1000, 10);
  framesIn(driver, ModeSlideIn);
  EXPECT_EQ(game.screenState, ModeSelect);
}

TEST_F(IntroTest, ScreenShowsTheFallingPanelWhereItWasBeforeTheStepAndUnfoldingButtonEnds) {
  driver.frames(30);
  ASSERT_EQ(game.screenState, IntroPanel);
  const int drawnY = static_cast<int>(game.intro.panelY);
  driver.frame();
  TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, sheet::kMenuPanel, 104, drawnY), 0.95) << drawnY;
  // Its lower edge tells the two positions apart: at the one before the step, not after it.
  const sheet::SpriteRect& panel = sheet::kMenuPanel;
  const sheet::SpriteRect lowerEdge{panel.x1, panel.y2 - 24, panel.x2, panel.y2};
  const int edgeBelowTop = panel.height() - 24;
  EXPECT_GT(spriteMatch(screen, lowerEdge, 104, drawnY + edgeBelowTop), 0.95);
  EXPECT_LT(spriteMatch(screen, lowerEdge, 104, static_cast<int>(game.intro.panelY) + edgeBelowTop),
            0.5);

  // The second button half open: its two ends beside x 225, no label yet; the first button
  // whole, with its label.
  driver.frameStep = 60000;
  framesIn(driver, IntroPanel);
  framesIn(driver, IntroLogo);
  driver.frame();
  ASSERT_EQ(game.intro.button, 1);
  driver.frameStep = 8;
  driver.frames(6);
  const int t = static_cast<int>(game.intro.slide);
  driver.frame();
  screen = grabScreen(driver);
  const sheet::SpriteRect& button = sheet::kButton;
  EXPECT_GT(spriteMatch(screen, {button.x1, button.y1, button.x1 + t, button.y2}, 225 - t, 340),
            0.95);
  EXPECT_GT(spriteMatch(screen, {button.x2 - t, button.y1, button.x2, button.y2}, 225, 340), 0.95);
  EXPECT_LT(spriteMatch(screen, sheet::kTitleLabels[1], 127, 353), 0.5);
  EXPECT_GT(spriteMatch(screen, sheet::kTitleLabels[0], 140, 293), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kTitleLogo, 220, 130), 0.95);
}

TEST_F(IntroTest, ScreenShowsTheStripsOpeningFromTheMiddleOverThePlainFill) {
  skipIntro();
  driver.frameStep = 8;
  pressAt(220, 300);
  driver.pointAt(1000, 10);
  framesIn(driver, TitleMenu);
  framesIn(driver, TitleZoomOut);
  driver.frames(5);
  ASSERT_EQ(game.screenState, ModeSlideIn);
  const float slide = game.intro.slide;
  const int t = static_cast<int>(slide);
  driver.frame();
  const TgaImage screen = grabScreen(driver);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const sheet::SpriteRect& strip = sheet::kSlideStrips[i];
    const int y = 225 + 60 * i;
    EXPECT_GT(spriteMatch(screen, {strip.x1, strip.y1, strip.x1 + t, strip.y2},
                          static_cast<int>(500 - slide), y),
              0.95);
    EXPECT_GT(spriteMatch(screen, {strip.x2 - t, strip.y1, strip.x2, strip.y2}, 500, y), 0.95);
  }
  // Beyond the strips' ends only the frame's fill shows: no scrolling background.
  EXPECT_EQ(inkIn(screen, 0, 300, 500 - t - 4, 200), 0);
  EXPECT_EQ(inkIn(screen, 500 + t + 4, 300, 1024 - 504 - t, 200), 0);
}

}  // namespace
