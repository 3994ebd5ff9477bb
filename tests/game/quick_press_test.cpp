// Presses that reach the game through SDL's event queue and the real frame loop: a press and
// release that both fall between two frames still act, quick presses in one interval act one
// after the other, and a press held over many frames acts once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_context.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"

namespace {

// Groups of two 3s at cells 94, 95 and of two 1s at 96, 97.
const BoardPicture kBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..3.......", "1.2.......", "1122331122",
};

GameDriverOptions throughSdl() {
  GameDriverOptions options;
  options.sdlEvents = true;
  return options;
}

class QuickPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    sounds.install();
  }

  // A press and a release queued together, as a touchpad's tap sends them.
  void tapAt(int x, int y) {
    driver.pointAt(x, y);
    driver.button(true);
    driver.button(false);
  }

  void startOnBoard() {
    driver.pointAt(1010, 760);
    startGameDirectly(driver, 1);
    putBoard(kBoard);
    driver.frame();
    sounds.sounds.clear();
  }

  int cellX(int index) const { return game.board.cells[index].x1 + 30; }
  int cellY(int index) const { return game.board.cells[index].y1 + 30; }

  GameDriver driver{throughSdl()};
  SoundLog sounds;
};

TEST_F(QuickPressTest, ATapBetweenTwoFramesPressesPlayOnTheTitle) {
  driver.pointAt(1000, 10);
  runIntroToTitle(driver, 16);
  ASSERT_EQ(game.screenState, TitleMenu);

  tapAt(200, 300);
  driver.frame();
  EXPECT_EQ(game.titlePage, 1);
  driver.frame();
  EXPECT_EQ(game.screenState, TitleZoomOut);
}

TEST_F(QuickPressTest, TwoTapsOnAGroupInOneIntervalMarkItAndThenRemoveIt) {
  startOnBoard();
  tapAt(cellX(94), cellY(94));
  tapAt(cellX(94), cellY(94));
  driver.pointAt(1010, 760);
  driver.frame();
  EXPECT_TRUE(game.board.cells[94].marked && game.board.cells[95].marked);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(sounds.count(RuleSound::GroupClear), 0);
  driver.frames(2);  // the first tap's release, then the second tap
  EXPECT_EQ(sounds.count(RuleSound::GroupClear), 1);
  EXPECT_TRUE(game.puzzle.removing);
  driver.frames(10);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(sounds.count(RuleSound::GroupClear), 1);
}

TEST_F(QuickPressTest, APressHeldOverTenFramesActsOnce) {
  startOnBoard();
  driver.pointAt(cellX(96), cellY(96));
  driver.button(true);
  driver.frames(10);
  driver.button(false);
  driver.frames(2);
  EXPECT_TRUE(game.board.cells[96].marked && game.board.cells[97].marked);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(sounds.count(RuleSound::GroupClear), 0);
  EXPECT_FALSE(game.puzzle.removing);
}

TEST_F(QuickPressTest, KeysTypedBetweenTwoFramesAppearOnceInTheNameEntry) {
  reachGameOver(driver, 1, 155000, 2);
  ASSERT_TRUE(game.puzzle.gameOver);
  tapAt(500, 500);
  driver.frames(2);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  const KeyId n = Key::A + 13;

  driver.key(n, true);
  driver.key(n, false);
  driver.frames(3);
  EXPECT_EQ(std::string(game.playerName, strnlen(game.playerName, 15)), "N");

  // Two letters in one interval: one after the other.
  driver.key(Key::A, true);
  driver.key(Key::A, false);
  driver.key(n, true);
  driver.key(n, false);
  driver.frames(3);
  EXPECT_EQ(std::string(game.playerName, strnlen(game.playerName, 15)), "NAN");

  // Held over ten frames: one letter.
  driver.key(Key::A, true);
  driver.frames(10);
  driver.key(Key::A, false);
  driver.frames(2);
  EXPECT_EQ(std::string(game.playerName, strnlen(game.playerName, 15)), "NANA");
}

}  // namespace
