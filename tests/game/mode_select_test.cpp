// The mode-select screen: its pictures, the panels' hover and press, and the back bar.
#include <gtest/gtest.h>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/sound/sound.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_reads.h"

namespace {

// Each test begins on the mode-select screen with one frame already drawn. The pointer is parked
// at (1010, 760), where no button lies, so no panel starts hovered.
class ModeSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    game.screenState = ModeSelect;
    driver.pointAt(1010, 760);  // the pointer out of the way, on no button
    // This frame takes in the new screen state and the pointer before any test reads the screen or
    // the sparkles.
    driver.frame();
  }
  GameDriver driver;
};

TEST_F(ModeSelectTest, ShowsItsPicturesAtTheirPlaces) {
  const TgaImage screen = grabScreen(driver);
  // Each entry gives a label, a rectangle and a screen position. An empty result means every
  // listed picture matched where it should. The three captions share one rectangle, so the same
  // picture is expected at three x positions.
  EXPECT_EQ(picturesNotShown(screen,
                             {
                                 {"heading", {164, 79, 736, 254}, 25, 25},
                                 {"mode 1 title", {1390, 124, 1630, 253}, 40, 266},
                                 {"mode 2 title", {1670, 117, 1929, 238}, 320, 266},
                                 {"mode 3 title", {1400, 263, 1690, 411}, 660, 256},
                                 {"caption 1", {1006, 750, 1114, 786}, 110, 545},
                                 {"caption 2", {1006, 750, 1114, 786}, 401, 545},
                                 {"caption 3", {1006, 750, 1114, 786}, 745, 545},
                                 {"picture", {1139, 510, 1412, 757}, 700, 50},
                                 {"back bar", {166, 1532, 1130, 1651}, 60, 634},
                                 {"mode 2 panel, below its title", {369, 520, 684, 560}, 300, 468},
                                 {"bottom strip, left end", {1005, 990, 1100, 1033}, 20, 589},
                             }),
            std::vector<std::string>{});
  EXPECT_FALSE(game.sparkles.shown);
}

TEST_F(ModeSelectTest, HoveringAPanelHighlightsItAndAnchorsTheSparkles) {
  // Each panel gives a point inside it, the x of its highlight and the x of the sparkle anchor.
  // The anchor is always five pixels left of the highlight: 60 gives 55, 351 gives 346 and 695
  // gives 690.
  const struct {
    int x, y;
    int highlightX, anchorX;
  } panels[] = {{70, 290, 60, 55}, {610, 600, 351, 346}, {800, 450, 695, 690}};
  for (const auto& p : panels) {
    driver.pointAt(p.x, p.y);
    driver.frame();
    EXPECT_TRUE(game.sparkles.shown) << p.x;
    EXPECT_EQ(game.sparkles.anchorX, p.anchorX);
    EXPECT_EQ(game.sparkles.anchorY, 520);
    driver.pointAt(1010, 760);
    // No frame runs after moving the pointer away, so the grab still reads the frame drawn while
    // the panel was hovered.
    const TgaImage lit = grabScreen(driver);
    EXPECT_GT(spriteMatch(lit, sheet::kPanelHighlight, p.highlightX, 525), 0.9) << p.x;
  }
  // Between two panels, in their band: no highlight and the sparkles start afresh.
  game.sparkles.stars[8].waiting = false;
  driver.pointAt(280, 450);
  driver.frame();
  EXPECT_FALSE(game.sparkles.shown);
  EXPECT_TRUE(game.sparkles.stars[8].waiting);
  // A match under 0.5 at the first panel's highlight place means no highlight is drawn there.
  EXPECT_LT(spriteMatch(grabScreen(driver), sheet::kPanelHighlight, 60, 525), 0.5);
}

TEST_F(ModeSelectTest, PressOnAPanelStartsAGameInItsModeWithThePlayMusic) {
  // Score, screen and sparkles are reset on each pass, so every press starts from the same state
  // whatever the previous mode left behind.
  for (int mode = 3; mode >= 1; --mode) {
    game.screenState = ModeSelect;
    game.puzzle.score = 5000;
    game.sparkles.shown = true;
    const int x[3] = {160, 450, 800};
    driver.pointAt(x[mode - 1], 400);
    driver.button(true);
    driver.frame();
    EXPECT_EQ(game.screenState, NewGame);
    EXPECT_EQ(game.puzzle.gameMode, mode);
    EXPECT_EQ(game.puzzle.score, 0u);
    EXPECT_FALSE(game.sparkles.shown);
    EXPECT_TRUE(game.clickLatch);
    EXPECT_STREQ(game.musicTrack, "theme2.ogg");
    EXPECT_EQ(game.musicSound->getVolume(), game.musicVolume);
    // The frame after the release moves NewGame on to Playing.
    driver.button(false);
    driver.frame();
    EXPECT_EQ(game.screenState, Playing);
  }
}

TEST_F(ModeSelectTest, BackBarReturnsToTheTitleWithNoPageOpen) {
  game.titlePage = 4;
  driver.pointAt(500, 700);
  driver.frame();
  EXPECT_EQ(game.screenState, ModeSelect);  // hovering alone does nothing
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.screenState, IntroLogo);
  EXPECT_EQ(game.titlePage, 0);
  EXPECT_TRUE(game.clickLatch);
}

TEST_F(ModeSelectTest, APressTakenByTheBackBarIsNotTakenAgainByAPanel) {
  driver.pointAt(500, 700);
  driver.button(true);
  driver.frame();
  // The button is still held and the latch set, so hovering the mode 2 panel starts nothing. Only
  // a release followed by a fresh press starts a game.
  game.screenState = ModeSelect;
  driver.pointAt(450, 450);
  driver.frame();
  EXPECT_EQ(game.screenState, ModeSelect);
  driver.button(false);
  driver.frame();
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.screenState, NewGame);
}

}  // namespace
