// A whole game without the mouse, through SDL's event queue and the real frame loop: from the
// title's Play to the high-score screen with the keyboard, and the same start with a gamepad.
// The level seeds are fixed, so the groups the player picks are the same every run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/game_context.h"
#include "scores/high_score_table.h"
#include "tests/puzzle/largest_group.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/virtual_pad.h"

namespace {

// What the player presses, on the keyboard or on the pad.
enum class Control { Left, Up, Down, Right, Enter, Space, Escape, Undo };

using Press = std::function<void(Control)>;

GameDriverOptions keysThroughSdl() {
  GameDriverOptions options;
  options.frameMs = 100;
  options.sdlEvents = true;
  return options;
}

void useFixedSeeds() {
  game.puzzle.levelSeed = [] { return 500u + static_cast<uint32_t>(game.puzzle.level); };
}

// The intro in one long frame a stage, up to the title's main page.
void reachTitle(GameDriver& driver) {
  runIntroToTitle(driver, driver.frameStep);
}

void runUntil(GameDriver& driver, int state) {
  for (int i = 0; i < 100 && game.screenState != state; ++i) driver.frame();
}

bool cursorShown() {
  return game.screenState == Playing && game.focus.shown && game.focus.index == 0;
}

// Shows the board's cursor, walks it to `cell` with the arrows and presses there.
void pressCellWith(const Press& press, int cell, Control button) {
  if (!cursorShown()) press(Control::Up);  // shows it where it is
  ASSERT_TRUE(cursorShown());
  for (int guard = 0; guard < 40 && game.boardCursor.cell != cell; ++guard) {
    const int at = game.boardCursor.cell;
    if (at % 10 < cell % 10) {
      press(Control::Right);
    } else if (at % 10 > cell % 10) {
      press(Control::Left);
    } else {
      press(at / 10 < cell / 10 ? Control::Down : Control::Up);
    }
  }
  ASSERT_EQ(game.boardCursor.cell, cell);
  press(button);
}

// Marks the largest group, removes it and lets it vanish; returns the cell played.
int removeLargestGroup(GameDriver& driver, const Press& press) {
  const int cell = largestGroupCell(game.board);
  EXPECT_GE(cell, 0);
  if (cell < 0) return cell;
  const int blocks = countBlocks(game.board);
  pressCellWith(press, cell, Control::Enter);
  EXPECT_TRUE(game.board.cells[cell].marked);
  press(Control::Enter);
  for (int guard = 0; guard < 100 && game.puzzle.removing; ++guard) driver.frame();
  EXPECT_LT(countBlocks(game.board), blocks);
  return cell;
}

// From the title to the first frame of a game of mode 1, through the focus.
void startFromTitle(GameDriver& driver, const Press& press) {
  reachTitle(driver);
  ASSERT_EQ(game.screenState, TitleMenu);
  press(Control::Down);  // shows the focus on Play
  press(Control::Enter);
  runUntil(driver, ModeSelect);
  ASSERT_EQ(game.screenState, ModeSelect);
  // The daily switch comes first, then Casual, Classic and Expert.
  press(Control::Right);
  press(Control::Right);
  EXPECT_EQ(game.focus.index, 2);
  press(Control::Left);
  EXPECT_EQ(game.focus.index, 1);
  press(Control::Enter);
  runUntil(driver, Playing);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_EQ(game.puzzle.gameMode, 1);
}

std::string playerName() {
  return {game.playerName, strnlen(game.playerName, sizeof game.playerName)};
}

TEST(KeyboardGame, PlaysFromTheTitleToTheHighScoresWithKeysOnly) {
  GameDriver driver(keysThroughSdl());
  ASSERT_TRUE(driver.started()) << driver.startError();
  keepSubmissionsOffline();
  useFixedSeeds();
  auto tap = [&driver](KeyId key) {
    driver.key(key, true);
    driver.key(key, false);
    driver.frames(2);
  };
  const Press press = [&tap](Control c) {
    static const KeyId kKeys[] = {Key::Left,  Key::Up,    Key::Down,   Key::Right,
                                  Key::Enter, Key::Space, Key::Escape, Key::A + ('U' - 'A')};
    tap(kKeys[static_cast<int>(c)]);
  };
  driver.pointAt(1010, 760);
  startFromTitle(driver, press);
  if (HasFatalFailure()) return;

  // One removal, taken back with U, then the same again.
  const int blocks = countBlocks(game.board);
  const int first = removeLargestGroup(driver, press);
  EXPECT_LT(countBlocks(game.board), blocks);
  EXPECT_TRUE(game.puzzle.undoAvailable);
  press(Control::Undo);
  EXPECT_EQ(countBlocks(game.board), blocks);
  EXPECT_EQ(game.puzzle.score, 0u);
  EXPECT_EQ(removeLargestGroup(driver, press), first);

  // The options panel over the board, opened and closed with Escape.
  press(Control::Escape);
  EXPECT_TRUE(game.optionsOpen);
  press(Control::Escape);
  EXPECT_FALSE(game.optionsOpen);

  int levelsCleared = 0;
  for (int removals = 0; !game.puzzle.gameOver && removals < 300; ++removals) {
    if (game.puzzle.levelOver) {
      press(Control::Space);
      EXPECT_FALSE(game.puzzle.levelOver);
      ++levelsCleared;
      continue;
    }
    removeLargestGroup(driver, press);
    if (HasFailure()) return;
  }
  EXPECT_EQ(levelsCleared, 2);
  ASSERT_TRUE(game.puzzle.gameOver);

  // The game-over panel goes on with Enter; the entry takes a fresh press, so the name is empty.
  press(Control::Enter);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  EXPECT_EQ(playerName(), "");
  for (const char letter : std::string("KEYS")) tap(Key::A + (letter - 'A'));
  EXPECT_EQ(playerName(), "KEYS");
  press(Control::Enter);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_EQ(highScoreName(game.highScores.entries[0][0]), "KEYS");  // the best score of mode 1

  press(Control::Enter);  // the upload question
  EXPECT_TRUE(game.askUpload);
  press(Control::Escape);  // No
  EXPECT_FALSE(game.askUpload);
  EXPECT_EQ(game.screenState, ModeSelect);
}

TEST(KeyboardGame, APadStartsTheSameGameAndPlaysItsFirstGroups) {
  GameDriver driver(keysThroughSdl());
  ASSERT_TRUE(driver.started()) << driver.startError();
  useFixedSeeds();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  driver.frames(2);  // the game opens the pad
  const Press press = [&driver, &pad](Control c) {
    static const int kButtons[] = {
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X};
    pad.set(kButtons[static_cast<int>(c)], true);
    driver.frame();
    pad.set(kButtons[static_cast<int>(c)], false);
    driver.frames(2);
  };
  driver.pointAt(1010, 760);
  startFromTitle(driver, press);
  if (HasFatalFailure()) return;

  const int blocks = countBlocks(game.board);
  removeLargestGroup(driver, press);
  const int afterFirst = countBlocks(game.board);
  EXPECT_LT(afterFirst, blocks);
  press(Control::Undo);  // X
  EXPECT_EQ(countBlocks(game.board), blocks);
  removeLargestGroup(driver, press);
  EXPECT_EQ(countBlocks(game.board), afterFirst);
  removeLargestGroup(driver, press);
  EXPECT_LT(countBlocks(game.board), afterFirst);
  press(Control::Escape);  // B: the options panel
  EXPECT_TRUE(game.optionsOpen);
}

}  // namespace
