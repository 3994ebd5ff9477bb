// The dialog's two questions: quitting the game in play, and sending the score from the
// high-score screen with the name in its box.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "online/net_online_scores.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

class ConfirmDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    keepSubmissionsOffline();
    sounds.install();
  }

  void holdPressAt(int x, int y) {
    driver.pointAt(x, y);
    driver.button(true);
    driver.frame();
  }

  // In play: Escape, then the options panel's quit button; the question is open.
  void askToQuit() {
    driver.key(Key::Escape, true);
    driver.frame();
    driver.key(Key::Escape, false);
    driver.clickAt(600, 430);
    ASSERT_TRUE(game.confirmQuit);
  }

  // A game of mode 2 over on level 3 with 100,000 points, which does not qualify; the first
  // press on the high-score screen asks for the upload.
  void askToUpload() {
    reachGameOver(driver, 2, 100000, 3);
    driver.clickAt(500, 500);
    ASSERT_EQ(game.screenState, HighScores);
    driver.clickAt(500, 500);
    ASSERT_TRUE(game.askUpload);
  }

  void setName(const char* name) {
    std::memset(game.playerName, 0, sizeof game.playerName);
    std::memcpy(game.playerName, name, std::strlen(name));
  }

  GameDriver driver;
  SoundLog sounds;
};

TEST_F(ConfirmDialogTest, QuitYesAbandonsTheGameAndRecordsItsScoreNowhere) {
  startGameFromModeSelect(driver, 1);
  game.puzzle.score = 500000;  // would head the table
  game.puzzle.level = 4;
  const std::string scoresBefore = programFile(driver, "HS.raw");
  askToQuit();
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  sounds.sounds.clear();
  driver.clickAt(400, 430);
  EXPECT_EQ(game.screenState, IntroLogo);
  EXPECT_EQ(game.titlePage, 0);
  EXPECT_EQ(game.puzzle.level, 1);
  EXPECT_EQ(game.puzzle.score, 0u);
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  driver.frames(5);
  EXPECT_EQ(programFile(driver, "HS.raw"), scoresBefore);
  EXPECT_EQ(game.highScores.entries[0][0].score, 200000u);
  EXPECT_EQ(game.onlineScores->state(), RequestState::Ready);
  EXPECT_TRUE(game.onlineScores->body().empty());
}

TEST_F(ConfirmDialogTest, QuitNoGoesOnAndAHeldPressActsOnce) {
  startGameFromModeSelect(driver, 1);
  askToQuit();
  holdPressAt(600, 430);
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 2);  // the quit button's, then No's
  driver.pointAt(400, 430);                            // still held, onto where Yes was
  driver.frames(2);
  driver.button(false);
  driver.frame();
  EXPECT_EQ(game.screenState, Playing);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 2);
  // The title theme the question started keeps playing in the game.
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
}

TEST_F(ConfirmDialogTest, EscapeAnswersNoToEitherQuestionOncePerPress) {
  startGameFromModeSelect(driver, 1);
  askToQuit();
  sounds.sounds.clear();
  driver.key(Key::Escape, true);
  driver.frames(4);  // held: No, and not the options panel after it
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_FALSE(game.optionsOpen);
  EXPECT_EQ(game.screenState, Playing);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  driver.key(Key::Escape, false);
  driver.frame();

  // Back to the title by Yes, then a game over that asks for the upload.
  askToQuit();
  driver.clickAt(400, 430);
  askToUpload();
  driver.key(Key::Escape, true);
  driver.frame();
  EXPECT_FALSE(game.askUpload);
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_TRUE(submittedFields().empty());
}

TEST_F(ConfirmDialogTest, QuitFromTheNameEntryLeavesNoNameEntryForTheNextGame) {
  reachGameOver(driver, 1, 300000);
  driver.clickAt(500, 500);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  askToQuit();
  driver.clickAt(400, 430);
  ASSERT_EQ(game.screenState, IntroLogo);
  // The next game ends without qualifying: straight to the table, no name entry.
  reachGameOver(driver, 1, 1000);
  EXPECT_FALSE(game.puzzle.nameEntryActive);
  driver.clickAt(500, 500);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_EQ(game.highScores.entries[0][9].score, 110000u);
}

TEST_F(ConfirmDialogTest, QuestionsAreDrawnAtTheirPlaces) {
  startGameFromModeSelect(driver, 1);
  askToQuit();
  driver.pointAt(1000, 760);
  driver.frame();
  TgaImage screen = grabScreen(driver);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelYes, 365, 418), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelNo, 610, 418), 0.95);
  EXPECT_GT(spriteMatch(screen, {170, 658, 240, 712}, 294, 408), 0.95);  // the buttons' left ends
  EXPECT_GT(spriteMatch(screen, {170, 658, 240, 712}, 529, 408), 0.95);
  // The question in navy, centred between x 283 and 740 from y 269.
  EXPECT_GT(pixelsOfColour(screen, 283, 269, 457, 90, 23, 94, 179, 30), 300);
  EXPECT_EQ(pixelsOfColour(screen, 283, 240, 457, 29, 23, 94, 179, 30), 0);
  EXPECT_FALSE(pixelIs(screen, 301, 346, 0, 0, 0));  // no name box

  driver.clickAt(600, 430);
  ASSERT_FALSE(game.confirmQuit);
  game.screenState = HighScores;
  setName("ZOE");
  game.askUpload = true;
  driver.frame();
  screen = grabScreen(driver);
  EXPECT_GT(pixelsOfColour(screen, 283, 247, 457, 90, 23, 94, 179, 30), 300);
  EXPECT_EQ(pixelsOfColour(screen, 283, 241, 457, 10, 23, 94, 179, 30), 0);
  EXPECT_GT(pixelsOfColour(screen, 283, 252, 457, 15, 23, 94, 179, 30), 50);  // above y 269
  EXPECT_GT(spriteMatch(screen, sheet::kLabelYes, 365, 418), 0.95);
  EXPECT_GT(spriteMatch(screen, sheet::kLabelNo, 610, 418), 0.95);
  EXPECT_TRUE(pixelIs(screen, 301, 346, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 723, 389, 0, 0, 0));
  EXPECT_FALSE(pixelIs(screen, 723, 390, 0, 0, 0));
  EXPECT_GT(pixelsOfColour(screen, 300, 345, 70, 45, 48, 120, 204), 40);  // "ZOE"
  EXPECT_EQ(pixelsOfColour(screen, 380, 345, 340, 45, 48, 120, 204), 0);
}

TEST_F(ConfirmDialogTest, UploadNoReturnsToModeSelectWithoutSending) {
  setName("ZOE");
  reachGameOver(driver, 2, 100000, 3);
  driver.clickAt(500, 500);
  ASSERT_EQ(game.screenState, HighScores);
  // Before the question is open its buttons are not there.
  driver.pointAt(400, 430);
  driver.frame();
  EXPECT_FALSE(game.sparkles.shown);
  driver.clickAt(500, 500);
  ASSERT_TRUE(game.askUpload);
  EXPECT_EQ(std::string(game.playerName), "ZOE");

  driver.pointAt(400, 430);
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  EXPECT_EQ(game.sparkles.anchorX, 285);
  EXPECT_EQ(game.sparkles.anchorY, 396);
  driver.pointAt(700, 430);
  driver.frame();
  EXPECT_EQ(game.sparkles.anchorX, 517);
  EXPECT_EQ(game.sparkles.anchorY, 396);
  driver.pointAt(700, 600);
  driver.frame();
  EXPECT_FALSE(game.sparkles.shown);

  sounds.sounds.clear();
  driver.clickAt(700, 430);
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_FALSE(game.askUpload);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(game.onlineScores->state(), RequestState::Ready);
  EXPECT_TRUE(submittedFields().empty());
  EXPECT_EQ(programFile(driver, "player.raw"), "");
}

TEST_F(ConfirmDialogTest, UploadYesWithAnEmptyNameSendsAndKeepsAnonymous) {
  askToUpload();
  sounds.sounds.clear();
  driver.clickAt(400, 430);
  EXPECT_EQ(game.screenState, OnlineScores);
  EXPECT_FALSE(game.askUpload);
  EXPECT_EQ(sounds.count(RuleSound::GroupSelect), 1);
  EXPECT_EQ(std::string(game.playerName), "ANONYMOUS");
  EXPECT_EQ(std::string(game.onlinePlayerName), "ANONYMOUS");
  EXPECT_EQ(programFile(driver, "player.raw"), std::string("ANONYMOUS\0\0\0\0\0\0", 15));
  // The five fields, then the game's record as it stands, in its text form.
  ASSERT_EQ(game.gameRecord.levels.size(), 1u);
  const std::map<std::string, std::string> expected = {
      {"gid", "tessellix"}, {"dif", "2"},      {"lvl", "3"},
      {"arg", "ANONYMOUS"}, {"int", "100000"}, {"rec", encodeGameRecord(game.gameRecord)}};
  EXPECT_EQ(submittedFields(), expected);
}

TEST_F(ConfirmDialogTest, NameInTheBoxIsEditedAndEnterSends) {
  setName("ZOE");
  askToUpload();
  driver.key(Key::Backspace, true);
  driver.frame();
  driver.key(Key::Backspace, false);
  driver.frame();
  driver.key(Key::A + 24, true);  // Y
  driver.frame();
  driver.key(Key::A + 24, false);
  driver.frame();
  EXPECT_EQ(std::string(game.playerName), "ZOY");
  EXPECT_TRUE(game.askUpload);
  driver.key(Key::Enter, true);
  driver.frame();
  EXPECT_EQ(game.screenState, OnlineScores);
  EXPECT_FALSE(game.askUpload);
  EXPECT_EQ(submittedFields()["arg"], "ZOY");
  EXPECT_EQ(programFile(driver, "player.raw"), std::string("ZOY\0\0\0\0\0\0\0\0\0\0\0\0", 15));
}

TEST_F(ConfirmDialogTest, EnterHeldFromTheNameEntrySendsOnlyOnItsNextPress) {
  reachGameOver(driver, 1, 300000);
  driver.clickAt(500, 500);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  driver.key(Key::Enter, true);
  driver.frame();
  ASSERT_EQ(game.screenState, HighScores);
  driver.frames(3);
  EXPECT_EQ(game.screenState, HighScores);  // Enter alone does nothing on the table
  driver.clickAt(500, 500);
  ASSERT_TRUE(game.askUpload);
  driver.frames(3);  // still held from the name entry: the question waits
  EXPECT_TRUE(game.askUpload);
  driver.key(Key::Enter, false);
  driver.frame();
  driver.key(Key::Enter, true);
  driver.frame();
  EXPECT_EQ(game.screenState, OnlineScores);
  EXPECT_EQ(submittedFields()["arg"], "ANONYMOUS");
  EXPECT_EQ(submittedFields()["int"], "300000");
}

}  // namespace
