// Escape is the way back on every screen and overlay, once per press.
#include <gtest/gtest.h>

#include "game/game_context.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"

namespace {

// One row per view: the flags passed to showView to open it, then the state and flags expected
// after a single press of Escape; a titlePage of 0 is the title's main page.
struct EscapeCase {
  const char* view;
  ScreenState state;
  int titlePage;
  bool optionsOpen;
  bool confirmQuit;
  bool askUpload;
  // After one press of Escape:
  ScreenState stateAfter;
  int titlePageAfter;
  bool optionsOpenAfter;
  bool confirmQuitAfter;
  bool askUploadAfter;
};

// Rows whose after-state equals their before-state are the views that ignore Escape; an open
// overlay closes first and leaves its screen in place.
const EscapeCase kCases[] = {
    {"title main page (ignored)", TitleMenu, 0, false, false, false, TitleMenu, 0, false, false,
     false},
    {"title high scores page", TitleMenu, 2, false, false, false, TitleMenu, 0, false, false,
     false},
    {"title how to play page", TitleMenu, 3, false, false, false, TitleMenu, 0, false, false,
     false},
    {"title credits page", TitleMenu, 5, false, false, false, TitleMenu, 0, false, false, false},
    {"title options panel", TitleMenu, 4, true, false, false, TitleMenu, 0, false, false, false},
    {"mode select", ModeSelect, 0, false, false, false, IntroLogo, 0, false, false, false},
    {"play", Playing, 0, false, false, false, Playing, 0, true, false, false},
    {"play options panel", Playing, 0, true, false, false, Playing, 0, false, false, false},
    {"play quit question", Playing, 0, false, true, false, Playing, 0, false, false, false},
    {"high scores", HighScores, 0, false, false, false, ModeSelect, 0, false, false, false},
    {"upload question", HighScores, 0, false, false, true, ModeSelect, 0, false, false, false},
    {"online scores", OnlineScores, 0, false, false, false, ModeSelect, 0, false, false, false},
    {"exit screen (ignored)", ExitScreen, 0, false, false, false, ExitScreen, 0, false, false,
     false},
};

TEST(EscapeKeys, EveryViewGoesBackOnceAndAHeldEscapeDoesNothingMore) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  keepSubmissionsOffline();
  startGameDirectly(driver, 1);
  // The pointer stays at this one point for every case.
  driver.pointAt(1010, 760);
  for (const EscapeCase& c : kCases) {
    SCOPED_TRACE(c.view);
    showView(c.state, c.titlePage, c.optionsOpen, c.confirmQuit, c.askUpload);
    // A frame with Escape still up comes first, so the press that follows is a fresh one.
    driver.frame();
    driver.key(Key::Escape, true);
    driver.frame();
    // Taken right after the press frame, so a second step taken during the held frames would show
    // as a mismatch with the later read.
    const int stateAfter = game.screenState;
    driver.frames(3);  // held: nothing more happens on the view it led to
    EXPECT_EQ(stateAfter, c.stateAfter);
    EXPECT_EQ(game.screenState, c.stateAfter);
    EXPECT_EQ(game.titlePage, c.titlePageAfter);
    EXPECT_EQ(game.optionsOpen, c.optionsOpenAfter);
    EXPECT_EQ(game.confirmQuit, c.confirmQuitAfter);
    EXPECT_EQ(game.askUpload, c.askUploadAfter);
    // Releasing Escape and stepping a frame lets the next case's press count as fresh.
    driver.key(Key::Escape, false);
    driver.frame();
  }
}

}  // namespace
