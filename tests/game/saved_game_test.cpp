// The game in progress kept on disk through the real frame loop: a game closed in the middle
// comes back on Play at the next start, its save goes at its conclusion or on Yes to the quit
// question, and saves that cannot be resumed are set aside without stopping the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/saved_game.h"
#include "puzzle/game_record.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSave = "saved-game.txt";
// The pointer rests here while the screen is compared: off the board and the bottom panel.
constexpr int kRestX = 900;
constexpr int kRestY = 20;

// From the start of a run to the title menu, then Play: returns once the title has gone.
void pressPlayOnTheTitle(GameDriver& driver) {
  driver.pointAt(1000, 10);
  runIntroToTitle(driver, 16);
  ASSERT_EQ(game.screenState, TitleMenu);
  driver.clickAt(200, 300);
  for (int i = 0; i < 200 && game.screenState == TitleMenu; ++i) driver.frame();
  for (int i = 0; i < 200 && game.screenState == TitleZoomOut; ++i) driver.frame();
}

// The save as the writer thread leaves it once it has caught up; empty when there is none.
std::string saveOnDisk(const GameDriver& driver) {
  flushSavedGame();
  return programFile(driver, kSave);
}

bool saveExists(const GameDriver& driver) {
  flushSavedGame();
  return fs::exists(driver.folder.file(kSave));
}

void pressUndoButton(GameDriver& driver) {
  driver.clickAt(880, 715);
}

// The save's files in the program folder other than the save itself.
std::vector<std::string> setAsideSaves(const GameDriver& driver) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(driver.folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(std::string(kSave) + ".", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(SavedGame, ClosedGameComesBackOnPlayAndGoesAtItsConclusion) {
  std::string saved;
  TgaImage before;
  uint32_t score = 0;
  int32_t level = 0, needed = 0, removed = 0;
  {
    GameDriver driver(GameDriverOptions{.frameMs = 100});
    ASSERT_TRUE(driver.started()) << driver.startError();
    EXPECT_EQ(programFile(driver, kSave), "");
    game.puzzle.levelSeed = [] { return 600u + static_cast<uint32_t>(game.puzzle.level); };
    startGameFromModeSelect(driver, 2);
    ASSERT_EQ(game.screenState, Playing);
    for (int i = 0; i < 4; ++i) removeGroupByPressing(driver, largestGroupCell(game.board));
    pressUndoButton(driver);
    removeGroupByPressing(driver, largestGroupCell(game.board));
    ASSERT_TRUE(game.puzzle.undoAvailable);
    // A selection left standing is not part of the save.
    const int cell = largestGroupCell(game.board);
    driver.clickAt(cellCentreX(game.board, cell), cellCentreY(game.board, cell));
    driver.pointAt(kRestX, kRestY);
    driver.frame();
    saved = saveOnDisk(driver);
    GameRecord record;
    ASSERT_EQ(decodeGameRecord(saved, record), RecordError::None) << saved;
    ASSERT_EQ(record.levels.size(), 1u);
    EXPECT_EQ(record.levels[0].actions.size(), 6u);  // four removals, an undo, a removal
    EXPECT_EQ(record, game.gameRecord);
    clearMarks(game.board);
    driver.frame();
    before = grabScreen(driver);
    score = game.puzzle.score;
    level = game.puzzle.level;
    needed = game.puzzle.needed;
    removed = game.puzzle.removedThisLevel;
  }  // the window goes as when it is closed: the loop ends and the game shuts down

  GameDriver driver(GameDriverOptions{.frameMs = 100, .programFiles = {{kSave, saved}}});
  ASSERT_TRUE(driver.started()) << driver.startError();
  game.puzzle.levelSeed = [] { return 600u + static_cast<uint32_t>(game.puzzle.level); };
  pressPlayOnTheTitle(driver);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_STREQ(game.musicTrack, "theme2.ogg");
  EXPECT_EQ(game.puzzle.gameMode, 2);
  EXPECT_EQ(game.puzzle.score, score);
  EXPECT_EQ(game.puzzle.level, level);
  EXPECT_EQ(game.puzzle.needed, needed);
  EXPECT_EQ(game.puzzle.removedThisLevel, removed);
  EXPECT_TRUE(game.puzzle.undoAvailable);
  EXPECT_EQ(countMarked(game.board), 0);
  driver.pointAt(kRestX, kRestY);
  driver.frame();
  const TgaImage after = grabScreen(driver);
  // The board, and the bottom panel with the score, "Needed" and the Undo button.
  EXPECT_EQ(differingPixels(before, after, 205, 28, 614, 614, 8), 0);
  EXPECT_EQ(differingPixels(before, after, 20, 670, 980, 90, 8), 0);

  // The undo puts back the removal made before the close.
  pressUndoButton(driver);
  EXPECT_FALSE(game.puzzle.undoAvailable);
  EXPECT_LT(game.puzzle.score, score);
  ASSERT_TRUE(playToGameOver(driver));
  EXPECT_NE(saveOnDisk(driver), "");
  driver.clickAt(kContinueX, kContinueY);
  if (game.puzzle.nameEntryActive) {
    driver.key(Key::Enter, true);
    driver.frame();
    driver.key(Key::Enter, false);
    driver.frame();
  }
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_FALSE(saveExists(driver));
}

TEST(SavedGame, GameOverPanelComesBackAndAPressConcludesTheGame) {
  std::string saved;
  {
    GameDriver driver(GameDriverOptions{.frameMs = 100});
    ASSERT_TRUE(driver.started()) << driver.startError();
    game.puzzle.levelSeed = [] { return 500u + static_cast<uint32_t>(game.puzzle.level); };
    startGameFromModeSelect(driver, 1);
    ASSERT_TRUE(playToGameOver(driver));
    saved = saveOnDisk(driver);
  }
  GameDriver driver(GameDriverOptions{.frameMs = 100, .programFiles = {{kSave, saved}}});
  ASSERT_TRUE(driver.started()) << driver.startError();
  pressPlayOnTheTitle(driver);
  ASSERT_EQ(game.screenState, Playing);
  EXPECT_TRUE(game.puzzle.gameOver);
  driver.pointAt(kRestX, kRestY);
  driver.frame();
  EXPECT_GT(spriteMatch(grabScreen(driver), sheet::kGameOverPicture, 290, 225), 0.9);
  driver.clickAt(kContinueX, kContinueY);
  if (game.puzzle.nameEntryActive) {
    driver.key(Key::Enter, true);
    driver.frame();
    driver.key(Key::Enter, false);
    driver.frame();
  }
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_FALSE(saveExists(driver));
}

TEST(SavedGame, YesToTheQuitQuestionRemovesTheSave) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  startGameFromModeSelect(driver, 1);
  removeGroupByPressing(driver, largestGroupCell(game.board));
  ASSERT_NE(saveOnDisk(driver), "");
  driver.key(Key::Escape, true);
  driver.frame();
  driver.key(Key::Escape, false);
  driver.clickAt(600, 430);
  ASSERT_TRUE(game.confirmQuit);
  driver.clickAt(400, 430);
  EXPECT_EQ(game.screenState, IntroLogo);
  EXPECT_FALSE(saveExists(driver));
}

TEST(SavedGame, SavesThatCannotBeResumedAreSetAsideAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"damaged", "012N01000001zz"},
      {"newer version", "992N01000001z"},
      {"empty", ""},
      {"impossible", "012N02000001z000001z"},  // a second level while the first goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    GameDriver driver(GameDriverOptions{.frameMs = 100, .programFiles = {{kSave, c.bytes}}});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(driver.started()) << driver.startError();
    EXPECT_NE(said.find("saved game"), std::string::npos) << said;
    EXPECT_FALSE(saveExists(driver));
    ASSERT_EQ(setAsideSaves(driver), std::vector<std::string>{std::string(kSave) + ".rejected-1"});
    EXPECT_EQ(programFile(driver, std::string(kSave) + ".rejected-1"), c.bytes);

    if (c.bytes.empty()) {  // once is enough: Play leads to mode select as without a save
      pressPlayOnTheTitle(driver);
      for (int i = 0; i < 300 && game.screenState != ModeSelect; ++i) driver.frame();
      ASSERT_EQ(game.screenState, ModeSelect);
    }
    startGameFromModeSelect(driver, 2);
    ASSERT_EQ(game.screenState, Playing);
    removeGroupByPressing(driver, largestGroupCell(game.board));
    EXPECT_EQ(game.puzzle.removedThisLevel, game.puzzle.lastRemoved);
    EXPECT_EQ(saveOnDisk(driver), encodeGameRecord(game.gameRecord));
    EXPECT_EQ(programFile(driver, std::string(kSave) + ".rejected-1"), c.bytes);
  }
}

TEST(SavedGame, LeftoversOfAnInterruptedWriteGoAtStart) {
  GameDriver driver(GameDriverOptions{
      .programFiles = {{std::string(kSave) + ".tmpQ1w2E3", "011N01"}, {"HS.raw.tmpQ1w2E3", "x"}}});
  ASSERT_TRUE(driver.started()) << driver.startError();
  EXPECT_FALSE(fs::exists(driver.folder.file(std::string(kSave) + ".tmpQ1w2E3")));
  EXPECT_TRUE(fs::exists(driver.folder.file("HS.raw.tmpQ1w2E3")));  // not the save's to remove
  EXPECT_FALSE(game.savedGameWaiting);
}

}  // namespace
