// The keyboard focus: every screen's controls in reading order, shown by the first key, moved
// by Tab and the arrows, pressed by Enter or Space as a click would, hidden by the pointer.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"

namespace {

struct FocusCase {
  const char* view;
  ScreenState state;
  int titlePage;
  bool optionsOpen;
  bool confirmQuit;
  bool askUpload;
  int controls;
  KeyId next;  // a key that moves to the next control (on the board the arrows move the cursor)
};

const FocusCase kCases[] = {
    {"title main page", TitleMenu, 0, false, false, false, 7, Key::Down},
    {"title high scores page", TitleMenu, 2, false, false, false, 9, Key::Down},
    {"title options panel", TitleMenu, 4, true, false, false, 6, Key::Down},
    {"mode select", ModeSelect, 0, false, false, false, 5, Key::Down},
    {"play, no undo yet", Playing, 0, false, false, false, 2, Key::Tab},
    {"play options panel", Playing, 0, true, false, false, 7, Key::Down},
    {"play quit question", Playing, 0, false, true, false, 2, Key::Down},
    {"upload question", HighScores, 0, false, false, true, 2, Key::Down},
    {"online scores", OnlineScores, 0, false, false, false, 2, Key::Down},
    {"exit screen", ExitScreen, 0, false, false, false, 2, Key::Down},
};

TEST(KeyboardFocus, EveryViewShowsItsControlsInACycle) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  keepSubmissionsOffline();
  startGameDirectly(driver, 1);
  driver.pointAt(1010, 760);
  for (const FocusCase& c : kCases) {
    SCOPED_TRACE(c.view);
    showView(c.state, c.titlePage, c.optionsOpen, c.confirmQuit, c.askUpload);
    game.focus.shown = false;
    driver.frame();
    driver.tap(Key::Tab);  // shows the focus on the first control without moving it
    EXPECT_TRUE(game.focus.shown);
    EXPECT_EQ(game.focus.index, 0);
    for (int i = 1; i < c.controls; ++i) driver.tap(c.next);
    EXPECT_EQ(game.focus.index, c.controls - 1);
    driver.tap(Key::Tab);
    EXPECT_EQ(game.focus.index, 0);  // round to the first
    driver.key(Key::LeftShift, true);
    driver.tap(Key::Tab);
    driver.key(Key::LeftShift, false);
    EXPECT_EQ(game.focus.index, c.controls - 1);
    EXPECT_EQ(game.screenState, c.state);  // moving presses nothing
    driver.pointAt(1000, 750);
    driver.frame();
    EXPECT_FALSE(game.focus.shown);  // the pointer moved
    driver.pointAt(1010, 760);
    driver.frame();
  }
}

TEST(KeyboardFocus, EnterPressesTheFocusedControlAndArrowsStepAVolumeBar) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  driver.pointAt(1010, 760);
  game.screenState = TitleMenu;
  driver.frame();
  driver.tap(Key::Down);  // shows the focus on Play
  EXPECT_TRUE(game.sparkles.shown);
  driver.tap(Key::Enter);
  EXPECT_NE(game.screenState, TitleMenu);  // Play zooms out to mode select

  game.screenState = TitleMenu;
  game.titlePage = 4;
  game.optionsOpen = true;
  game.soundVolume = 50;
  game.focus.shown = false;
  driver.frame();
  driver.tap(Key::Tab);
  driver.tap(Key::Tab);
  driver.tap(Key::Tab);  // full screen, sound icon, sound bar
  driver.tap(Key::Right);
  EXPECT_EQ(game.soundVolume, 60);
  for (int i = 0; i < 7; ++i) driver.tap(Key::Left);
  EXPECT_EQ(game.soundVolume, 0);  // the last step mutes, as the speaker does
  driver.tap(Key::Right);
  EXPECT_EQ(game.soundVolume, 10);
  EXPECT_EQ(game.focus.index, 2);
  driver.tap(Key::Escape);
  EXPECT_FALSE(game.optionsOpen);
}

}  // namespace
