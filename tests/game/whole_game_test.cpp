// Whole games through the real frame loop: a mode chosen on the mode-select screen, levels
// played by pressing the screen over the cells, cleared levels continued, and a game over.
// The level seeds are fixed, so each game is the same every run; the numbers below were worked
// out once and are written here as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/ui/sprite_blit.h"
#include "media/sound/sound.h"
#include "media/text/truetype_text.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"
#include "tests/support/screen_reads.h"

namespace {

struct ClearedLevel {
  int level;
  uint32_t score;  // when no move was left
  int blocksLeft;
  int32_t bonus;
  uint32_t nextLevelScore;  // once the press has started the next level
};

struct WholeGame {
  const char* name;
  int mode;
  int panelX;         // a point on the mode's panel
  uint32_t seedBase;  // level n is filled from seed seedBase + n
  std::vector<ClearedLevel> cleared;
  int lastLevel;
  int finalBlocksLeft;
  uint32_t finalScore;
  const char* finalScoreLine;
};

void PrintTo(const WholeGame& game, std::ostream* out) {
  *out << game.name;
}

const WholeGame kGames[] = {
    {"Mode1",
     1,
     160,
     500,
     {
         {1, 12'804, 1, 156'402, 169'206},
         {2, 224'124, 1, 327'459, 551'583},
     },
     3,
     7,
     669'231,
     "FINAL SCORE: 669,231"},
    {"Mode2",
     2,
     450,
     600,
     {
         {1, 8'940, 3, 118'156, 127'096},
         {2, 169'702, 9, 213'478, 383'180},
         {3, 483'980, 4, 350'100, 834'080},
     },
     4,
     21,
     964'880,
     "FINAL SCORE: 964,880"},
    {"Mode3",
     3,
     800,
     3000,
     {
         {1, 8'196, 1, 154'098, 162'294},
         {2, 196'908, 13, 209'023, 405'931},
         {3, 549'067, 10, 322'156, 871'223},
         {4, 1'219'223, 10, 437'400, 1'656'623},
         {5, 1'971'263, 3, 635'773, 2'607'036},
         {6, 3'222'084, 11, 655'229, 3'877'313},
         {7, 4'526'913, 16, 742'175, 5'269'088},
         {8, 6'186'008, 13, 866'035, 7'052'043},
         {9, 8'600'043, 26, 947'076, 9'547'119},
         {10, 11'304'039, 26, 1'053'017, 12'357'056},
         {11, 14'951'648, 41, 1'145'056, 16'096'704},
         {12, 20'233'824, 26, 1'302'636, 21'536'460},
         {13, 26'275'740, 18, 1'467'757, 27'743'497},
         {14, 32'751'997, 29, 1'510'491, 34'262'488},
         {15, 44'883'928, 27, 1'724'471, 46'608'399},
         {16, 54'293'487, 21, 1'821'073, 56'114'560},
     },
     17,
     45,
     62'492'824,
     "FINAL SCORE: 62,492,824"},
};

// The violet board frame at (208, 300), darkened to a fifth behind a level-end panel.
bool boardFrameDarkened(const TgaImage& screen) {
  return pixelIs(screen, 208, 300, 40, 19, 51, 6);
}

// Pixels of the band y 335..374 bright enough in blue to be the blue lettering.
std::vector<bool> blueInk(const TgaImage& screen) {
  std::vector<bool> ink;
  for (int y = 335; y < 375; ++y) {
    for (int x = 0; x < 1024; ++x) ink.push_back(screen.at(x, y)[0] > 170);
  }
  return ink;
}

class WholeGameTest : public ::testing::TestWithParam<WholeGame> {};

TEST_P(WholeGameTest, PlaysFromTheModePanelThroughClearedLevelsToGameOver) {
  const WholeGame& expected = GetParam();
  GameDriver driver(GameDriverOptions{.frameMs = 100});
  ASSERT_TRUE(driver.started()) << driver.startError();
  std::vector<RuleSound> sounds;
  const RuleSoundListener play = game.puzzle.playSound;
  game.puzzle.playSound = [&](RuleSound sound) {
    sounds.push_back(sound);
    play(sound);
  };
  game.puzzle.levelSeed = [base = expected.seedBase] { return base + game.puzzle.level; };

  game.screenState = ModeSelect;
  driver.frame();
  driver.clickAt(expected.panelX, 450);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_EQ(game.puzzle.gameMode, expected.mode);
  EXPECT_STREQ(game.musicTrack, "theme2.ogg");
  EXPECT_TRUE(game.musicSound->isStreamObject());
  EXPECT_EQ(game.musicSound->getVolume(), 30);

  size_t cleared = 0;
  int removals = 0;
  while (!game.puzzle.gameOver) {
    if (!game.puzzle.levelOver) {
      const int cell = largestGroupCell(game.board);
      ASSERT_GE(cell, 0) << "a move must be left while the level goes on";
      removeGroupByPressing(driver, cell);
      ASSERT_LT(++removals, 1000);
      continue;
    }
    if (game.puzzle.gameOver) break;
    ASSERT_LT(cleared, expected.cleared.size()) << "level " << game.puzzle.level;
    const ClearedLevel& level = expected.cleared[cleared++];
    SCOPED_TRACE("level " + std::to_string(level.level));
    EXPECT_EQ(game.puzzle.score, level.score);
    EXPECT_EQ(game.puzzle.blocksLeft, level.blocksLeft);
    EXPECT_EQ(game.puzzle.levelBonus, level.bonus);
    EXPECT_EQ(game.puzzle.level, level.level + 1);
    const TgaImage panel = grabScreen(driver);
    EXPECT_GT(spriteMatch(panel, sheet::kLevelClearHeading, 339, 200), 0.9);
    EXPECT_TRUE(boardFrameDarkened(panel));

    driver.clickAt(kContinueX, kContinueY);
    EXPECT_FALSE(game.puzzle.levelOver);
    EXPECT_EQ(game.puzzle.score, level.nextLevelScore);
  }
  EXPECT_EQ(cleared, expected.cleared.size());
  EXPECT_EQ(game.puzzle.level, expected.lastLevel);
  EXPECT_EQ(game.puzzle.blocksLeft, expected.finalBlocksLeft);
  EXPECT_EQ(game.puzzle.score, expected.finalScore);

  // The FINAL SCORE line on screen is the expected line drawn the same way.
  const TgaImage gameOver = grabScreen(driver);
  EXPECT_GT(spriteMatch(gameOver, sheet::kGameOverPicture, 290, 225), 0.9);
  EXPECT_TRUE(boardFrameDarkened(gameOver));
  fillRect(0, 330, 1024, 380, 0.0f, 0.0f, 0.0f, 1.0f);
  game.fontBlue24->drawStringCentered(expected.finalScoreLine, 0, 1024, 335, 0);
  const std::vector<bool> shown = blueInk(gameOver);
  const std::vector<bool> reference = blueInk(grabScreen(driver));
  const long inked = std::count(reference.begin(), reference.end(), true);
  long differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != reference[i] ? 1 : 0;
  EXPECT_GT(inked, 300);
  EXPECT_LT(differing, inked / 40) << "of " << inked;  // one digit off differs in 1/25

  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), RuleSound::LevelUp),
            static_cast<long>(expected.cleared.size()));
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), RuleSound::GameOver), 1);

  driver.clickAt(kContinueX, kContinueY);
  if (game.puzzle.nameEntryActive) {
    // A qualifying score is entered under the name the game offers.
    driver.key(Key::Enter, true);
    driver.frame();
    driver.key(Key::Enter, false);
    driver.frame();
  }
  EXPECT_EQ(game.screenState, HighScores);
}

INSTANTIATE_TEST_SUITE_P(EachMode, WholeGameTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
