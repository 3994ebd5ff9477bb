// The high-score screen: reached after a game that did not qualify, and its table drawn for each
// game mode.
#include <gtest/gtest.h>

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "scores/high_score_file.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// Exact colour of the table's text; blueIn counts only pixels that match all three channels, so
// text in any other colour counts as none.
constexpr int kBlue[3] = {48, 120, 204};  // the table's text

int blueIn(const TgaImage& screen, int x, int y, int w, int h) {
  return pixelsOfColour(screen, x, y, w, h, kBlue[0], kBlue[1], kBlue[2]);
}

class HighScoresTest : public ::testing::Test {
 protected:
  // An ASSERT in SetUp ends the test before its body runs, so no test reads game state when the
  // driver failed to start.
  void SetUp() override { ASSERT_TRUE(driver.started()) << driver.startError(); }
  GameDriver driver;
};

TEST_F(HighScoresTest, GameThatDoesNotQualifyShowsTheTableWithoutANewEntryAndSavesIt) {
  // An earlier game's entry is still marked as new.
  game.highScores.entries[0][2].isNew = 1;
  reachGameOver(driver, 1, 100000);
  ASSERT_TRUE(game.puzzle.gameOver);
  EXPECT_EQ(std::string(game.musicTrack), "theme2.ogg");
  driver.pointAt(500, 500);
  driver.button(true);
  driver.frame();
  driver.button(false);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_FALSE(game.puzzle.nameEntryActive);
  EXPECT_FALSE(game.askUpload);  // the press that ended the game does not ask yet
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  for (const HighScoreEntry& entry : game.highScores.entries[0]) EXPECT_EQ(entry.isNew, 0);

  // The saved file must equal, byte for byte, the encoding of the in-memory table, so the save
  // happens when the screen is reached.
  uint8_t expected[kHighScoreFileBytes];
  encodeHighScores(game.highScores, expected);
  EXPECT_EQ(programFile(driver, "HS.raw"),
            std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  driver.pointAt(1000, 10);
  driver.frame();
  EXPECT_FALSE(game.puzzle.gameOverMusicPending);
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  const TgaImage screen = grabScreen(driver);
  // Rows start at y 258 and step 35, so row 10 starts at 573; with no new entry, no row shows
  // green, yet each row holds more than 60 text pixels.
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(greenInRow(screen, row), 0) << row;
    EXPECT_GT(blueIn(screen, 120, 258 + 35 * (row - 1), 786, 30), 60) << row;
  }
}

struct ModeCase {
  int mode;
  int titleX;
};

TEST_F(HighScoresTest, ScreenShowsTheModeTitleHeadingAndAlignedColumns) {
  // Each mode's title starts at its own x, since the titles differ in width.
  const ModeCase cases[] = {{1, 685}, {2, 680}, {3, 660}};
  driver.pointAt(1000, 760);
  for (const ModeCase& c : cases) {
    game.puzzle.gameMode = c.mode;
    game.screenState = HighScores;
    driver.frame();
    const TgaImage screen = grabScreen(driver);
    EXPECT_GT(spriteMatch(screen, sheet::kModeTitles[c.mode - 1], c.titleX, 30), 0.95) << c.mode;
    EXPECT_GT(spriteMatch(screen, sheet::kHighScoreHeading, 100, 40), 0.95) << c.mode;
    // The left ornament's end shows beside every title.
    const sheet::SpriteRect& ornament = sheet::kOrnamentLeft;
    // Only the first 10 columns of the ornament, matched at x 650 for every mode.
    const sheet::SpriteRect ornamentEnd{ornament.x1, ornament.y1, ornament.x1 + 10, ornament.y2};
    EXPECT_GT(spriteMatch(screen, ornamentEnd, 650, 45), 0.95) << c.mode;
    // Names start at x 120, levels at 545; scores end at 905.
    for (int row = 1; row <= 10; ++row) {
      // Each column edge is checked both ways: text just inside it and none just outside. For
      // example, names show ink in x 120 to 131 but none in x 100 to 118.
      const int y = 258 + 35 * (row - 1);
      EXPECT_GT(blueIn(screen, 120, y, 12, 30), 0) << c.mode << " row " << row;
      EXPECT_EQ(blueIn(screen, 100, y, 19, 30), 0) << c.mode << " row " << row;
      EXPECT_GT(blueIn(screen, 545, y, 14, 30), 0) << c.mode << " row " << row;
      EXPECT_EQ(blueIn(screen, 520, y, 24, 30), 0) << c.mode << " row " << row;
      EXPECT_GT(blueIn(screen, 890, y, 15, 30), 0) << c.mode << " row " << row;
      EXPECT_EQ(blueIn(screen, 907, y, 40, 30), 0) << c.mode << " row " << row;
    }
    EXPECT_GT(inkIn(screen, 280, 685, 200, 30), 200) << c.mode;  // "Click to continue..."
  }
}

}  // namespace
