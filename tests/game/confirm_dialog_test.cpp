// The dialog's two questions: quitting the game in play, and sending the score from the
// high-score screen with the name in its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// A screen area, right and bottom exclusive.
struct Area {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool found() const { return x1 >= 0; }
  bool inside(const Area& outer) const {
    return x1 >= outer.x1 && y1 >= outer.y1 && x2 <= outer.x2 && y2 <= outer.y2;
  }
  int middleX() const { return (x1 + x2) / 2; }
  int middleY() const { return (y1 + y2) / 2; }
  bool operator==(const Area&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Area& a) {
  return out << "(" << a.x1 << ", " << a.y1 << ")-(" << a.x2 << ", " << a.y2 << ")";
}

// Where the catalogue rectangle shows with its top-left corner in `corners`: the best match of
// at least `minimum`, or an area not found. A sample of its opaque pixels is tried at each place
// first, which keeps the search quick.
Area findSprite(const TgaImage& screen, const sheet::SpriteRect& rect, const Area& corners,
                double minimum) {
  const SheetPixels& sheet = referenceSheet();
  struct Sample {
    int dx, dy;
    const uint8_t* rgba;
  };
  std::vector<Sample> opaque;
  for (int sy = rect.y1; sy < rect.y2; ++sy) {
    for (int sx = rect.x1; sx < rect.x2; ++sx) {
      if (sheet.at(sx, sy)[3] >= 250)
        opaque.push_back({sx - rect.x1, sy - rect.y1, sheet.at(sx, sy)});
    }
  }
  std::vector<Sample> samples;
  for (size_t i = 0; i < opaque.size(); i += opaque.size() / 64 + 1) samples.push_back(opaque[i]);
  const int w = rect.x2 - rect.x1;
  const int h = rect.y2 - rect.y1;
  Area best;
  double bestMatch = minimum;
  for (int y = std::max(corners.y1, 0); y < corners.y2 && y + h <= screen.height; ++y) {
    for (int x = std::max(corners.x1, 0); x < corners.x2 && x + w <= screen.width; ++x) {
      size_t hits = 0;
      for (const Sample& s : samples) {
        const uint8_t* got = screen.at(x + s.dx, y + s.dy);
        hits += std::abs(got[2] - s.rgba[0]) <= 24 && std::abs(got[1] - s.rgba[1]) <= 24 &&
                std::abs(got[0] - s.rgba[2]) <= 24;
      }
      if (static_cast<double>(hits) < (minimum - 0.1) * static_cast<double>(samples.size()))
        continue;
      const double match = spriteMatch(screen, rect, x, y);
      if (match >= bestMatch) {
        bestMatch = match;
        best = {x, y, x + w, y + h};
      }
    }
  }
  return best;
}

// The smallest area holding every pixel of `within` drawn over the dialog panel (placed at
// `panel`) in the colour (r, g, b), each channel within `tolerance`, where the panel's own
// picture is not that colour; not found when there is none.
Area inkOverPanel(const TgaImage& screen, const Area& panel, const Area& within, int r, int g,
                  int b, int tolerance) {
  const SheetPixels& sheet = referenceSheet();
  const int want[3] = {r, g, b};
  Area bounds;
  for (int y = within.y1; y < within.y2; ++y) {
    for (int x = within.x1; x < within.x2; ++x) {
      if (!pixelIs(screen, x, y, r, g, b, tolerance)) continue;
      const uint8_t* art =
          sheet.at(sheet::kDialogPanel.x1 + x - panel.x1, sheet::kDialogPanel.y1 + y - panel.y1);
      bool artSame = art[3] >= 250;
      for (int c = 0; c < 3; ++c) artSame = artSame && std::abs(art[c] - want[c]) <= tolerance;
      if (artSame) continue;
      if (!bounds.found()) bounds = {x, y, x + 1, y + 1};
      bounds = {std::min(bounds.x1, x), std::min(bounds.y1, y), std::max(bounds.x2, x + 1),
                std::max(bounds.y2, y + 1)};
    }
  }
  return bounds;
}

// One question as the frame shows it: the dialog panel, and each answer's label with the button
// picture it sits on.
struct QuestionOnScreen {
  Area panel, yes, no, yesButton, noButton;
};

QuestionOnScreen readQuestion(const TgaImage& screen) {
  QuestionOnScreen q;
  // The panel is found by its top band, which the text, the name box and the buttons leave
  // uncovered.
  const sheet::SpriteRect& panel = sheet::kDialogPanel;
  q.panel =
      findSprite(screen, {panel.x1, panel.y1, panel.x2, panel.y1 + 16}, {0, 0, 1024, 768}, 0.95);
  if (q.panel.found()) q.panel.y2 = q.panel.y1 + panel.y2 - panel.y1;
  q.yes = findSprite(screen, sheet::kLabelYes, q.panel, 0.95);
  q.no = findSprite(screen, sheet::kLabelNo, q.panel, 0.95);
  const int buttonW = sheet::kButton.x2 - sheet::kButton.x1;
  const int buttonH = sheet::kButton.y2 - sheet::kButton.y1;
  // The button's ends show around the label; its middle is covered by it.
  const sheet::SpriteRect leftEnd{sheet::kButton.x1, sheet::kButton.y1, sheet::kButton.x1 + 60,
                                  sheet::kButton.y2};
  for (auto [label, button] : {std::pair{&q.yes, &q.yesButton}, std::pair{&q.no, &q.noButton}}) {
    const Area corners{label->x2 - buttonW, label->y2 - buttonH, label->x1 + 1, label->y1 + 1};
    *button = findSprite(screen, leftEnd, corners, 0.95);
    if (button->found()) *button = {button->x1, button->y1, button->x1 + buttonW, button->y2};
  }
  return q;
}

constexpr int kNavy[3] = {23, 94, 179};

// Each question read back from the frame: its text in navy in the dialog panel above its two
// buttons, each answer's label on a button picture inside the panel, and the name box, holding
// the name, only under the upload question.
TEST_F(ConfirmDialogTest, QuestionsShowTheirTextAndLabelledButtonsInsideThePanel) {
  startGameFromModeSelect(driver, 1);
  askToQuit();
  driver.pointAt(1000, 760);
  driver.frame();
  TgaImage screen = grabScreen(driver);
  QuestionOnScreen quit = readQuestion(screen);
  ASSERT_TRUE(quit.panel.found());
  for (const Area* label : {&quit.yes, &quit.no}) ASSERT_TRUE(label->found());
  for (const auto& [label, button] :
       {std::pair{quit.yes, quit.yesButton}, std::pair{quit.no, quit.noButton}}) {
    ASSERT_TRUE(button.found()) << "no button under the label at " << label;
    EXPECT_TRUE(label.inside(button)) << label << " on " << button;
    EXPECT_TRUE(button.inside(quit.panel)) << button << " in " << quit.panel;
  }
  EXPECT_LT(quit.yesButton.x2, quit.noButton.x1);  // Yes on the left, side by side
  EXPECT_EQ(quit.yesButton.y1, quit.noButton.y1);
  const Area aboveButtons{quit.panel.x1, quit.panel.y1, quit.panel.x2, quit.yesButton.y1};
  const Area quitText =
      inkOverPanel(screen, quit.panel, aboveButtons, kNavy[0], kNavy[1], kNavy[2], 30);
  ASSERT_TRUE(quitText.found());
  EXPECT_GT(pixelsOfColour(screen, quitText.x1, quitText.y1, quitText.x2 - quitText.x1,
                           quitText.y2 - quitText.y1, kNavy[0], kNavy[1], kNavy[2], 30),
            300);
  EXPECT_FALSE(inkOverPanel(screen, quit.panel, aboveButtons, 0, 0, 0, 8).found());  // no name box

  driver.clickAt(quit.no.middleX(), quit.no.middleY());
  ASSERT_FALSE(game.confirmQuit);
  game.screenState = HighScores;
  setName("ZOE");
  game.askUpload = true;
  driver.pointAt(1000, 760);
  driver.frame();
  screen = grabScreen(driver);
  QuestionOnScreen upload = readQuestion(screen);
  // The same panel and buttons as the quit question's.
  EXPECT_EQ(upload.panel, quit.panel);
  EXPECT_EQ(upload.yesButton, quit.yesButton);
  EXPECT_EQ(upload.noButton, quit.noButton);
  EXPECT_EQ(upload.yes, quit.yes);
  EXPECT_EQ(upload.no, quit.no);
  const Area nameBox = inkOverPanel(screen, quit.panel, aboveButtons, 0, 0, 0, 8);
  ASSERT_TRUE(nameBox.found());
  const Area uploadText = inkOverPanel(
      screen, quit.panel, {aboveButtons.x1, aboveButtons.y1, aboveButtons.x2, nameBox.y1}, kNavy[0],
      kNavy[1], kNavy[2], 30);
  ASSERT_TRUE(uploadText.found());
  EXPECT_GT(pixelsOfColour(screen, uploadText.x1, uploadText.y1, uploadText.x2 - uploadText.x1,
                           uploadText.y2 - uploadText.y1, kNavy[0], kNavy[1], kNavy[2], 30),
            300);
  // The longer question starts higher, so that the name box fits between it and the buttons.
  EXPECT_LT(uploadText.y1, quitText.y1);
  EXPECT_GT(nameBox.y1, uploadText.y2);
  EXPECT_GT(nameBox.x2 - nameBox.x1, 400);
  EXPECT_GT(nameBox.y2 - nameBox.y1, 40);
  EXPECT_GT(pixelsOfColour(screen, nameBox.x1, nameBox.y1, nameBox.x2 - nameBox.x1,
                           nameBox.y2 - nameBox.y1, 48, 120, 204),
            40);  // "ZOE"
  const int boxMiddle = nameBox.middleX();
  EXPECT_EQ(pixelsOfColour(screen, boxMiddle, nameBox.y1, nameBox.x2 - boxMiddle,
                           nameBox.y2 - nameBox.y1, 48, 120, 204),
            0);  // from the box's left end
}

// A press where an answer's label shows gives that answer; the pointer there lights the button.
TEST_F(ConfirmDialogTest, EachAnswerIsTakenWhereItsLabelShows) {
  startGameFromModeSelect(driver, 1);
  askToQuit();
  driver.pointAt(1000, 760);
  driver.frame();
  const QuestionOnScreen quit = readQuestion(grabScreen(driver));
  ASSERT_TRUE(quit.yes.found() && quit.no.found());

  driver.pointAt(quit.no.middleX(), quit.no.middleY());
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  driver.clickAt(quit.no.middleX(), quit.no.middleY());
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_EQ(game.screenState, Playing);

  askToQuit();
  driver.clickAt(quit.yes.middleX(), quit.yes.middleY());
  EXPECT_FALSE(game.confirmQuit);
  EXPECT_EQ(game.screenState, IntroLogo);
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

  // On either answer the sparkles sit by the top-left corner of that answer's button.
  driver.pointAt(1000, 760);
  driver.frame();
  const QuestionOnScreen upload = readQuestion(grabScreen(driver));
  for (const auto& [label, button] :
       {std::pair{upload.yes, upload.yesButton}, std::pair{upload.no, upload.noButton}}) {
    ASSERT_TRUE(button.found());
    driver.pointAt(label.middleX(), label.middleY());
    driver.frame();
    EXPECT_TRUE(game.sparkles.shown) << button;
    EXPECT_LE(std::abs(game.sparkles.anchorX - button.x1), 16) << button;
    EXPECT_LE(std::abs(game.sparkles.anchorY - button.y1), 16) << button;
  }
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
