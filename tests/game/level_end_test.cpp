// The panels over the darkened play screen when no move is left: a cleared level and a game
// over, and the press that follows each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    sounds.install();
    driver.pointAt(1010, 760);
    startGameDirectly(driver, 1);
  }

  // Puts the picture on the board; the next frame's level-end check sees it.
  void putBoard(const BoardPicture& picture) {
    ::putBoard(picture);
    sounds.sounds.clear();
  }

  int soundsOf(RuleSound which) const { return sounds.count(which); }

  GameDriver driver;
  SoundLog sounds;
};

TEST_F(LevelEndTest, AClearedBoardShowsNoBlockLeftAndTheDoubleBonus) {
  putBoard({"..........", "..........", "..........", "..........", "..........", "..........",
            "..........", "..........", "..........", "........11"});
  driver.clickAt(782, 605);
  driver.clickAt(782, 605);
  driver.frames(10);
  ASSERT_TRUE(game.puzzle.levelOver);
  EXPECT_EQ(soundsOf(RuleSound::LevelUp), 1);

  const TgaImage shown = grabScreen(driver);
  EXPECT_GT(spriteMatch(shown, sheet::kLevelClearHeading, 339, 200), 0.9);
  // The panel's foot: its bottom-left corner, below the lines.
  const sheet::SpriteRect& panel = sheet::kDialogPanel;
  const sheet::SpriteRect foot{panel.x1, panel.y2 - 47, panel.x1 + 125, panel.y2};
  EXPECT_GT(spriteMatch(shown, foot, 260, 426), 0.9);
  EXPECT_GT(spriteMatch(shown, sheet::kLevelClearCaption, 397, 410), 0.9);
  EXPECT_TRUE(pixelIs(shown, 100, 100, 50, 41, 17, 4));  // the yellow background, darkened
  // The panel's lines are these, drawn on the panel.
  blitSprite(sheet::kDialogPanel, 260, 226);
  drawSpriteText("Blocks Left: 0", 512, 315, 2, true);
  drawSpriteText("Bonus! 200,048", 512, 360, 2, true);
  EXPECT_EQ(differingPixels(shown, grabScreen(driver), 300, 312, 424, 88), 0);
  // The score behind the panel does not have the bonus yet.
  EXPECT_EQ(game.puzzle.score, 48u);

  driver.clickAt(512, 745);
  EXPECT_EQ(soundsOf(RuleSound::ShiftTiles), 1);
  EXPECT_EQ(game.puzzle.score, 200'096u);
  EXPECT_EQ(game.puzzle.level, 2);
  EXPECT_EQ(countBlocks(game.board), 100);
  EXPECT_LT(spriteMatch(grabScreen(driver), sheet::kLevelClearHeading, 339, 200), 0.5);
}

TEST_F(LevelEndTest, TooManyBlocksLeftIsAGameOverWithTheFinalScore) {
  game.puzzle.score = 76'543;
  putBoard({"..........", "..........", "..........", "..........", "..........", "..........",
            "..........", "..........", "..........", "...1212121"});
  driver.frame();
  ASSERT_TRUE(game.puzzle.gameOver);
  EXPECT_EQ(game.puzzle.blocksLeft, 7);
  EXPECT_EQ(soundsOf(RuleSound::GameOver), 1);
  EXPECT_TRUE(game.puzzle.gameOverMusicPending);

  const TgaImage shown = grabScreen(driver);
  EXPECT_GT(spriteMatch(shown, sheet::kGameOverPicture, 290, 225), 0.9);
  EXPECT_GT(spriteMatch(shown, sheet::kGameOverCaption, 402, 385), 0.9);
  EXPECT_LT(spriteMatch(shown, sheet::kLevelClearHeading, 339, 200), 0.5);
  EXPECT_GT(inkIn(shown, 300, 335, 424, 35), 500);  // the FINAL SCORE line

  driver.clickAt(512, 745);
  EXPECT_EQ(soundsOf(RuleSound::ShiftTiles), 1);
  EXPECT_NE(game.screenState, Playing);
}

}  // namespace

namespace {

// Enter or Space continues a level-end panel once per press; held into the name entry that a
// qualifying game over opens, the key neither types nor submits.
TEST(LevelEndKeys, EnterOrSpaceContinuesOnceAndTypesNothingIntoTheNameEntry) {
  for (const KeyId key : {Key::Enter, Key::Space}) {
    SCOPED_TRACE(key);
    GameDriver driver;
    ASSERT_TRUE(driver.started()) << driver.startError();
    driver.pointAt(1010, 760);
    startGameDirectly(driver, 1);
    putBoard({"..........", "..........", "..........", "..........", "..........", "..........",
              "..........", "..........", "..........", "....1.2..."});
    driver.frame();
    ASSERT_TRUE(game.puzzle.levelOver);
    ASSERT_FALSE(game.puzzle.gameOver);
    driver.key(key, true);
    driver.frames(5);
    EXPECT_EQ(game.puzzle.level, 2);  // once, however long it is held
    EXPECT_FALSE(game.puzzle.levelOver);
    driver.key(key, false);
    driver.frame();

    std::memset(game.playerName, 0, sizeof game.playerName);
    leaveNoMove(game.board);
    game.puzzle.score = 900000;
    game.puzzle.levelOver = false;
    driver.frame();
    ASSERT_TRUE(game.puzzle.gameOver);
    driver.key(key, true);
    driver.frames(5);
    EXPECT_TRUE(game.puzzle.nameEntryActive);
    EXPECT_EQ(game.screenState, Playing);
    EXPECT_STREQ(game.playerName, "");
    driver.key(key, false);
    driver.frame();
    driver.key(Key::Enter, true);
    driver.frame();
    EXPECT_EQ(game.screenState, HighScores);
  }
}

}  // namespace
