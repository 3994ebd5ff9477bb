// The options panel in play (Escape or the tab) and over the title menu: the full-screen box,
// the volume bars and mute icons, and the buttons of each screen.
#include <gtest/gtest.h>

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/screens/options_panel.h"
#include "media/sound/sound.h"
#include "media/window/render_window.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

class OptionsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    startGameFromModeSelect(driver, 1);
    ASSERT_EQ(game.screenState, Playing);
    sounds.install();
  }

  // Escape for one frame: the panel opens over the play screen.
  void openWithEscape() {
    driver.key(Key::Escape, true);
    driver.frame();
    driver.key(Key::Escape, false);
    ASSERT_TRUE(game.optionsOpen);
  }

  // One frame with the button down at (x, y), one with it up.
  void press(int x, int y) { driver.clickAt(x, y); }

  GameDriver driver;
  SoundLog sounds;
};

TEST_F(OptionsPanelTest, EscapeOpensThePanelOncePerPressAndTheNextPressResumes) {
  EXPECT_FALSE(game.optionsOpen);
  driver.key(Key::Escape, true);
  for (int i = 0; i < 5; ++i) {
    driver.frame();
    EXPECT_TRUE(game.optionsOpen) << i;  // held: the panel stays open, not closed again
  }
  driver.key(Key::Escape, false);
  driver.frames(3);
  EXPECT_TRUE(game.optionsOpen);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 0);

  driver.key(Key::Escape, true);
  for (int i = 0; i < 5; ++i) {
    driver.frame();
    EXPECT_FALSE(game.optionsOpen) << i;  // resumed, and held it does not open again
  }
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);  // the click of Resume
  EXPECT_EQ(game.screenState, Playing);
  driver.key(Key::Escape, false);
  driver.frame();
  driver.key(Key::Escape, true);
  driver.frame();
  EXPECT_TRUE(game.optionsOpen);
}

TEST_F(OptionsPanelTest, EscapeClosesThePanelOverTheTitleAsCloseDoes) {
  game.screenState = TitleMenu;
  game.titlePage = 4;
  game.optionsOpen = true;
  driver.frame();
  driver.key(Key::Escape, true);
  driver.frames(3);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_EQ(game.titlePage, 0);
  EXPECT_EQ(game.screenState, TitleMenu);
}

struct SettingPress {
  int x, y;
  int soundVolume;  // after the press, starting from 50
  int musicVolume;  // after the press, starting from 30
  int selectSounds;
};

TEST_F(OptionsPanelTest, PressesOnTheBarsAndIconsSetTheVolumes) {
  const SettingPress cases[] = {
      // The sound bar at y 340: segments 1 to 10; the first never gives 0.
      {463, 340, 10, 30, 1},
      {488, 340, 10, 30, 1},
      {489, 340, 20, 30, 1},
      {705, 340, 100, 30, 1},
      {733, 340, 100, 30, 1},
      {462, 340, 50, 30, 0},  // beside the bar
      {734, 340, 50, 30, 0},
      {600, 327, 60, 30, 1},  // its top and bottom rows
      {600, 353, 60, 30, 1},
      {600, 326, 50, 30, 0},
      {600, 354, 50, 30, 0},
      // The music bar at y 380, without a sound.
      {463, 380, 50, 10, 0},
      {488, 380, 50, 10, 0},
      {489, 380, 50, 20, 0},
      {705, 380, 50, 100, 0},
      {733, 380, 50, 100, 0},
      {600, 366, 50, 60, 0},
      {600, 393, 50, 60, 0},
      {600, 365, 50, 30, 0},
      {600, 394, 50, 30, 0},
      // The speaker icons mute.
      {292, 322, 0, 30, 0},
      {330, 355, 0, 30, 0},
      {311, 363, 50, 0, 0},
      {330, 396, 50, 0, 0},
      {291, 340, 50, 30, 0},
      {331, 380, 50, 30, 0},
  };
  openWithEscape();
  for (const SettingPress& c : cases) {
    game.soundVolume = 50;
    game.musicVolume = 30;
    sounds.sounds.clear();
    press(c.x, c.y);
    EXPECT_EQ(game.soundVolume, c.soundVolume) << c.x << "," << c.y;
    EXPECT_EQ(game.musicVolume, c.musicVolume) << c.x << "," << c.y;
    EXPECT_EQ(sounds.count(RuleSound::GroupSelect), c.selectSounds) << c.x << "," << c.y;
    EXPECT_TRUE(game.optionsOpen);
    if (c.selectSounds + (c.soundVolume != 50) + (c.musicVolume != 30) > 0) {
      // Applied to the effects and the music at once.
      EXPECT_EQ(game.groupSelectSound->getVolume(), c.soundVolume) << c.x << "," << c.y;
      EXPECT_EQ(game.shiftTilesSound->getVolume(), c.soundVolume) << c.x << "," << c.y;
      EXPECT_EQ(game.musicSound->getVolume(), c.musicVolume) << c.x << "," << c.y;
    }
  }
}

TEST_F(OptionsPanelTest, AHeldPressSetsTheVolumeOnce) {
  openWithEscape();
  driver.pointAt(500, 340);
  driver.button(true);
  driver.frame();
  EXPECT_EQ(game.soundVolume, 20);
  driver.pointAt(700, 340);  // still held, along the bar
  driver.frames(3);
  driver.button(false);
  driver.frame();
  EXPECT_EQ(game.soundVolume, 20);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
}

TEST_F(OptionsPanelTest, FullScreenBoxSwitchesTheWindow) {
  openWithEscape();
  ASSERT_TRUE(game.window->isFullScreen());
  press(610, 280);
  EXPECT_FALSE(game.fullScreen);
  EXPECT_FALSE(game.window->isFullScreen());
  press(639, 309);
  EXPECT_TRUE(game.fullScreen);
  EXPECT_TRUE(game.window->isFullScreen());
  press(640, 309);  // beside the box
  EXPECT_TRUE(game.fullScreen);
}

TEST_F(OptionsPanelTest, ResumeGoesOnAndQuitAsksWithTheTitleTheme) {
  ASSERT_EQ(std::string(game.musicTrack), "theme2.ogg");
  openWithEscape();
  game.intro.panelZoom = 1.3f;
  driver.pointAt(400, 430);
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  EXPECT_EQ(game.sparkles.anchorX, 285);
  EXPECT_EQ(game.sparkles.anchorY, 396);
  press(400, 430);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_EQ(game.intro.panelZoom, 1.0f);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(std::string(game.musicTrack), "theme2.ogg");
  EXPECT_EQ(game.screenState, Playing);

  openWithEscape();
  driver.pointAt(600, 430);
  driver.frame();
  EXPECT_EQ(game.sparkles.anchorX, 517);
  EXPECT_EQ(game.sparkles.anchorY, 396);
  game.musicVolume = 70;
  driver.button(true);
  driver.frame();
  driver.button(false);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_TRUE(game.confirmQuit);
  EXPECT_FALSE(game.sparkles.shown);
  EXPECT_TRUE(game.clickLatch);
  driver.frame();
  EXPECT_EQ(game.sparkles.anchorX, 517);  // now on the question's No, at the same place
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 2);
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  EXPECT_EQ(game.musicSound->getVolume(), 70);
  EXPECT_EQ(game.screenState, Playing);
}

TEST_F(OptionsPanelTest, PanelInPlayShowsTheSettingsAndItsButtons) {
  openWithEscape();
  driver.pointAt(1000, 760);
  driver.frame();
  const TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, sheet::kOptionsHeading, 230, 170), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kSpeakerIcon, 290, 319), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kSpeakerIcon, 290, 360), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelResume, 335, 418), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelQuitGame, 545, 418), 0.95);
  EXPECT_LT(spriteMatch(screen, sheet::kLabelClose, 487, 418), 0.5);
  // Sound 50 lights five segments, music 30 three; each segment has a black outline.
  for (int i = 1; i <= 10; ++i) {
    const int centre = 462 + 27 * i - 12;
    EXPECT_TRUE(
        pixelIs(screen, centre, 340, i <= 5 ? 99 : 178, i <= 5 ? 171 : 148, i <= 5 ? 252 : 76))
        << "sound segment " << i;
    EXPECT_TRUE(
        pixelIs(screen, centre, 380, i <= 3 ? 99 : 178, i <= 3 ? 171 : 148, i <= 3 ? 252 : 76))
        << "music segment " << i;
    EXPECT_TRUE(pixelIs(screen, centre, 326, 0, 0, 0)) << i;
    EXPECT_TRUE(pixelIs(screen, centre, 393, 0, 0, 0)) << i;
  }
  EXPECT_TRUE(pixelIs(screen, 463, 340, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 734, 380, 0, 0, 0));
  // The full-screen box with its "X".
  EXPECT_TRUE(pixelIs(screen, 609, 279, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 612, 282, 178, 148, 76));
  EXPECT_GT(pixelsOfColour(screen, 611, 281, 28, 28, 48, 120, 204), 10);
}

TEST_F(OptionsPanelTest, CloseButtonOverTheTitleMenuReturnsToItsMainPage) {
  game.screenState = TitleMenu;
  game.titlePage = 4;
  game.optionsOpen = true;
  game.intro.panelZoom = 1.3f;
  driver.pointAt(1000, 760);
  driver.frame();
  // The title screen draws the panel over its page and hands it the input while it is open.
  drawOptionsPanel();
  const TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelClose, 487, 418), 0.95);
  EXPECT_LT(spriteMatch(screen, sheet::kLabelResume, 335, 418), 0.5);
  EXPECT_LT(spriteMatch(screen, sheet::kLabelQuitGame, 545, 418), 0.5);

  // Play's quit button is not there.
  driver.pointAt(700, 430);
  driver.button(true);
  optionsPanelInput(700, 430);
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_TRUE(game.optionsOpen);
  driver.button(false);
  game.clickLatch = false;

  driver.pointAt(406, 410);
  optionsPanelInput(406, 410);
  EXPECT_TRUE(game.sparkles.shown);
  EXPECT_EQ(game.sparkles.anchorX, 394);
  EXPECT_EQ(game.sparkles.anchorY, 398);
  driver.button(true);
  optionsPanelInput(406, 410);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_EQ(game.titlePage, 0);
  EXPECT_EQ(game.intro.panelZoom, 1.0f);
  EXPECT_TRUE(game.clickLatch);
  EXPECT_FALSE(game.sparkles.shown);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(game.screenState, TitleMenu);
}

}  // namespace
