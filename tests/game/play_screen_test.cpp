// The play screen on a board drawn as text: its layout, the selection and its fading, the
// presses on the board, Undo, the options tab and the HUD's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "media/text/truetype_text.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// Groups: 1 at cells 80, 90, 91; 2 at 82, 92, 93; 3 at 94, 95; 1 at 96, 97; 2 at 98, 99.
// The 3 at cell 72 has no neighbour of its colour; the top seven rows are empty.
const BoardPicture kSmallBoard = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..3.......", "1.2.......", "1122331122",
};

// One move left: the pair of 3s at the right.
const BoardPicture kLastMove = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........", "......1233",
};

class PlayScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    sounds.install();
    driver.pointAt(1010, 760);  // the pointer out of the way, on no button
    startGameDirectly(driver, 1);
    ASSERT_EQ(game.screenState, Playing);
  }

  void putBoard(const BoardPicture& picture) {
    ::putBoard(picture);
    sounds.sounds.clear();
    driver.frame();
  }

  // Presses the middle of a cell and lets go.
  void pressCell(int index) {
    const BoardCell& cell = game.board.cells[index];
    driver.clickAt(cell.x1 + 30, cell.y1 + 30);
    driver.pointAt(1010, 760);
  }

  int soundsOf(RuleSound which) const { return sounds.count(which); }

  GameDriver driver;
  SoundLog sounds;
};

TEST_F(PlayScreenTest, ShowsTheBoardInItsFrameWithTheHudAroundIt) {
  putBoard(kSmallBoard);
  const TgaImage screen = grabScreen(driver);
  // The frame around x 212..811: black, violet, black, then the grey board.
  EXPECT_TRUE(pixelIs(screen, 205, 300, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 208, 300, 199, 97, 255));
  EXPECT_TRUE(pixelIs(screen, 211, 300, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 215, 300, 77, 77, 77));
  EXPECT_TRUE(pixelIs(screen, 500, 31, 199, 97, 255));
  EXPECT_TRUE(pixelIs(screen, 818, 640, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 819, 641, 250, 204, 84));
  EXPECT_EQ(
      picturesNotShown(screen,
                       {
                           {"options tab", {43, 815, 82, 1103}, 980, 5},
                           {"bottom panel, right of the texts", {1624, 935, 1981, 1027}, 640, 670},
                           {"block 1 at cell 90", {163, 264, 222, 322}, 212, 575},
                           {"block 3 at cell 94", {287, 264, 346, 322}, 452, 575},
                           {"block 2 at cell 82", {225, 264, 284, 322}, 332, 515},
                           {"block 3 at cell 72", {287, 264, 346, 322}, 332, 455},
                       }),
      std::vector<std::string>{});
  EXPECT_LT(spriteMatch(screen, sheet::kUndoButton, 800, 679), 0.5);  // nothing to undo yet
}

TEST_F(PlayScreenTest, EachModeHasItsOwnBlocks) {
  game.puzzle.gameMode = 3;
  putBoard(kSmallBoard);
  const TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, {175, 1950, 234, 2008}, 212, 575), 0.9);
  EXPECT_GT(spriteMatch(screen, {299, 1950, 358, 2008}, 452, 575), 0.9);
}

TEST_F(PlayScreenTest, SelectionIsLightBlueAndFadesWithTheVanishingGroup) {
  putBoard(kSmallBoard);
  pressCell(94);
  EXPECT_TRUE(game.board.cells[94].marked && game.board.cells[95].marked);
  EXPECT_EQ(soundsOf(RuleSound::GroupSelect), 1);
  // The highlight shows in the pixel left of cell 94, over the grey board.
  EXPECT_TRUE(pixelIs(grabScreen(driver), 451, 600, 128, 230, 255, 3));

  driver.pointAt(482, 605);
  driver.button(true);
  driver.frame();  // the removal starts after this frame's drawing
  EXPECT_EQ(soundsOf(RuleSound::GroupClear), 1);
  driver.button(false);
  driver.frame();  // drawn at zoom 0.9
  EXPECT_TRUE(pixelIs(grabScreen(driver), 451, 600, 122, 214, 237, 3));
  driver.frame();  // 16 ms later: zoom 0.788
  EXPECT_TRUE(pixelIs(grabScreen(driver), 451, 600, 117, 197, 217, 3));
  EXPECT_FLOAT_EQ(game.board.cells[94].zoom, 0.9f - 2 * 16 * 0.007f);
  driver.frames(8);
  EXPECT_FALSE(game.puzzle.removing);
  EXPECT_TRUE(pixelIs(grabScreen(driver), 451, 600, 77, 77, 77, 3));
}

TEST_F(PlayScreenTest, APressOnAnEmptyCellThenDraggedOntoABlockPressesIt) {
  putBoard(kSmallBoard);
  driver.pointAt(242, 65);  // cell 0, empty
  driver.button(true);
  driver.frame();
  EXPECT_FALSE(game.clickLatch);
  driver.pointAt(242, 605);  // cell 90, still held
  driver.frame();
  EXPECT_TRUE(game.clickLatch);
  EXPECT_TRUE(game.board.cells[80].marked && game.board.cells[90].marked &&
              game.board.cells[91].marked);
  driver.pointAt(482, 605);  // held on: the latch keeps another group from being pressed
  driver.frame();
  EXPECT_FALSE(game.board.cells[94].marked);
}

TEST_F(PlayScreenTest, ALoneBlockDropsTheSelectionAndAnotherGroupTakesIt) {
  putBoard(kSmallBoard);
  pressCell(82);
  EXPECT_TRUE(game.board.cells[82].marked);
  pressCell(94);  // another group: the selection moves there
  EXPECT_FALSE(game.board.cells[82].marked);
  EXPECT_TRUE(game.board.cells[94].marked);
  pressCell(72);  // no neighbour of its colour
  EXPECT_EQ(soundsOf(RuleSound::BadClick), 1);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(game.board.cells[i].marked) << i;
  EXPECT_EQ(game.puzzle.score, 0u);
}

TEST_F(PlayScreenTest, UndoPutsTheBoardAndScoreBackOnceAndItsButtonGoes) {
  putBoard(kSmallBoard);
  pressCell(94);
  pressCell(94);
  driver.frames(10);
  EXPECT_EQ(game.puzzle.score, 48u);
  EXPECT_EQ(soundsOf(RuleSound::ShiftTiles), 1);  // the columns left of the gap moved right
  EXPECT_GT(spriteMatch(grabScreen(driver), sheet::kUndoButton, 800, 679), 0.9);
  pressCell(90);  // a selection, which the undo drops
  driver.clickAt(890, 715);
  EXPECT_EQ(game.puzzle.score, 0u);
  EXPECT_EQ(pictureOf(game.board),
            std::vector<std::string>(kSmallBoard.begin(), kSmallBoard.end()));
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(game.board.cells[i].marked) << i;
  EXPECT_FALSE(game.puzzle.undoAvailable);
  EXPECT_LT(spriteMatch(grabScreen(driver), sheet::kUndoButton, 800, 679), 0.5);
}

TEST_F(PlayScreenTest, TheLastMoveOfALevelCannotBeUndone) {
  putBoard(kLastMove);
  pressCell(98);
  pressCell(98);
  EXPECT_TRUE(game.puzzle.undoAvailable);  // while the pair shrinks
  driver.frames(10);
  ASSERT_TRUE(game.puzzle.levelOver);
  EXPECT_FALSE(game.puzzle.gameOver);
  EXPECT_FALSE(game.puzzle.undoAvailable);
  const TgaImage screen = grabScreen(driver);
  EXPECT_LT(spriteMatch(screen, sheet::kUndoButton, 800, 679, 0.2), 0.5);
  // A press where the button was continues to the next level instead.
  driver.clickAt(890, 715);
  EXPECT_EQ(game.puzzle.level, 2);
  EXPECT_FALSE(game.puzzle.levelOver);
  EXPECT_EQ(game.puzzle.score, 125'060u);  // 48 and a bonus of 125,012 for 2 blocks left
}

TEST_F(PlayScreenTest, TheOptionsTabOpensThePanelWithoutTakingTheLatch) {
  putBoard(kSmallBoard);
  driver.pointAt(1000, 150);
  driver.button(true);
  driver.frame();
  EXPECT_TRUE(game.optionsOpen);
  EXPECT_FALSE(game.clickLatch);
}

TEST_F(PlayScreenTest, WhileTheOptionsPanelIsOpenNoLevelEndIsDetected) {
  putBoard(kLastMove);
  game.optionsOpen = true;
  pressCell(98);
  game.optionsOpen = true;
  for (int i = 0; i < 100; ++i) game.board.cells[i].colour = i == 99 ? 1 : 0;
  driver.frames(3);
  EXPECT_FALSE(game.puzzle.levelOver);
  game.optionsOpen = false;
  driver.frame();
  EXPECT_TRUE(game.puzzle.levelOver);
}

TEST_F(PlayScreenTest, NeededReadsZeroOnceEnoughAreGoneAndTheRemainSoundPlaysOnce) {
  putBoard(kSmallBoard);
  game.puzzle.removedThisLevel = game.puzzle.needed + 5;
  driver.frames(3);
  EXPECT_EQ(soundsOf(RuleSound::Remain), 1);
  const TgaImage shown = grabScreen(driver);
  blitSprite(sheet::kBottomPanel, 20, 670);
  drawSpriteText("0 of 94", 550, 715, 2, true);
  EXPECT_EQ(differingPixels(shown, grabScreen(driver), 300, 712, 500, 50), 0);
}

TEST_F(PlayScreenTest, ScoreIsShownWithThousandsCommas) {
  putBoard(kSmallBoard);
  game.puzzle.score = 1'234'567;
  driver.frame();
  const TgaImage shown = grabScreen(driver);
  blitSprite(sheet::kBottomPanel, 20, 670);
  drawSpriteText("1,234,567", 200, 715, 2, true);
  // Inside the panel, clear of its soft edge, which the second drawing darkens.
  EXPECT_EQ(differingPixels(shown, grabScreen(driver), 60, 712, 280, 45), 0);
}

TEST_F(PlayScreenTest, TheLevelColumnShowsTheFirstFourCharacters) {
  const struct {
    int level;
    const char* shown;
  } cases[] = {{7, "7"}, {42, "42"}, {1000, "1,00"}, {123456, "123,"}};
  for (const auto& c : cases) {
    game.puzzle.level = c.level;
    driver.frame();
    const TgaImage shown = grabScreen(driver);
    fillBackground();
    for (int i = 0; c.shown[i] != '\0'; ++i) {
      const char one[2] = {c.shown[i], '\0'};
      game.fontBlue24->drawStringCentered(one, 0, 40, 180 + 30 * i, 0);
    }
    EXPECT_EQ(differingPixels(shown, grabScreen(driver), 0, 175, 45, 160), 0) << c.level;
    EXPECT_GT(inkIn(shown, 0, 10, 40, 150), 300);  // LEVEL above
  }
}

}  // namespace
