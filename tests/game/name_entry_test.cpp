// The name entry after a qualifying game over: typing, the table entry, the files it writes and
// the name offered again after a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "scores/high_score_file.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

constexpr KeyId kFullStop = 86;
constexpr KeyId kOne = Key::Digit0 + 1;

std::string nameOf(const char* bytes) {
  return std::string(bytes, strnlen(bytes, 15));
}

int newEntries(const HighScoreTable& table, int mode) {
  int count = 0;
  for (const HighScoreEntry& entry : table.entries[mode - 1]) count += entry.isNew;
  return count;
}

class NameEntryTest : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }

  void start(const std::map<std::string, std::string>& files) {
    driver.reset();
    GameDriverOptions options;
    options.programFiles = files;
    driver = std::make_unique<GameDriver>(options);
    ASSERT_TRUE(driver->started()) << driver->startError();
    sounds.sounds.clear();
    sounds.install();
  }

  // A game over in mode 1 with 155,000 points on level 2: between the defaults' fifth and sixth
  // entries, so it becomes the sixth. The press opens the name entry.
  void openNameEntry() {
    reachGameOver(*driver, 1, 155000, 2);
    ASSERT_TRUE(game.puzzle.gameOver);
    driver->clickAt(500, 500);
    ASSERT_TRUE(game.puzzle.nameEntryActive);
  }

  std::unique_ptr<GameDriver> driver;
  SoundLog sounds;
};

TEST_F(NameEntryTest, TypedNameEntersTheTableTheScoreFileAndThePlayerFile) {
  EXPECT_EQ(nameOf(game.playerName), "");  // no player file yet
  openNameEntry();
  EXPECT_EQ(std::string(game.musicTrack), "theme2.ogg");
  EXPECT_EQ(game.screenState, Playing);
  EXPECT_EQ(sounds.count(RuleSound::ShiftTiles), 1);

  driver->tap(Key::A);
  driver->key(Key::A + 13, true);  // N, held for ten frames: one letter
  driver->frames(10);
  driver->key(Key::A + 13, false);
  driver->frame();
  driver->tap(Key::A + 13);
  driver->tap(Key::A);
  driver->tap(Key::A + 23);  // X
  driver->tap(Key::Backspace);
  EXPECT_EQ(nameOf(game.playerName), "ANNA");

  // A press while the entry is open only repeats the continue sound.
  driver->clickAt(500, 500);
  EXPECT_TRUE(game.puzzle.nameEntryActive);
  EXPECT_EQ(sounds.count(RuleSound::ShiftTiles), 2);
  EXPECT_EQ(nameOf(game.playerName), "ANNA");

  driver->key(Key::Enter, true);
  driver->frame();
  driver->key(Key::Enter, false);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_FALSE(game.puzzle.nameEntryActive);
  EXPECT_EQ(std::string(game.musicTrack), "theme.ogg");
  EXPECT_EQ(nameOf(game.onlinePlayerName), "ANNA");

  const HighScoreEntry& entry = game.highScores.entries[0][5];
  EXPECT_EQ(std::string(highScoreName(entry)), "ANNA");
  EXPECT_EQ(entry.score, 155000u);
  EXPECT_EQ(entry.level, 2);
  EXPECT_EQ(entry.isNew, 1);
  EXPECT_EQ(newEntries(game.highScores, 1), 1);

  const std::string scoreFile = programFile(*driver, "HS.raw");
  HighScoreTable stored;
  ASSERT_EQ(decodeHighScores(reinterpret_cast<const uint8_t*>(scoreFile.data()), scoreFile.size(),
                             stored),
            30);
  EXPECT_EQ(std::string(highScoreName(stored.entries[0][5])), "ANNA");
  EXPECT_EQ(stored.entries[0][5].isNew, 1);
  EXPECT_EQ(programFile(*driver, "player.raw"), std::string("ANNA\0\0\0\0\0\0\0\0\0\0\0", 15));

  // The high-score screen: exactly one green row, at ANNA's place.
  driver->frame();
  const TgaImage screen = grabScreen(*driver);
  for (int row = 1; row <= 10; ++row) {
    if (row == 6) {
      EXPECT_GT(greenInRow(screen, row), 60) << row;
    } else {
      EXPECT_EQ(greenInRow(screen, row), 0) << row;
    }
  }

  // Started again on the files it left, the game offers the name and still marks the entry.
  std::map<std::string, std::string> files = {{"HS.raw", scoreFile},
                                              {"player.raw", programFile(*driver, "player.raw")}};
  start(files);
  EXPECT_EQ(nameOf(game.playerName), "ANNA");
  EXPECT_EQ(game.highScores.entries[0][5].isNew, 1);
  openNameEntry();
  EXPECT_EQ(nameOf(game.playerName), "ANNA");
  // The next game's entry takes the mark: 155,000 again goes below the first one.
  driver->tap(Key::Enter);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_EQ(game.highScores.entries[0][5].isNew, 0);
  EXPECT_EQ(game.highScores.entries[0][6].isNew, 1);
  EXPECT_EQ(newEntries(game.highScores, 1), 1);
}

TEST_F(NameEntryTest, NameEntryIsDrawnOnItsPanel) {
  openNameEntry();
  driver->tap(Key::A);
  driver->tap(Key::A + 1);
  driver->frame();
  const TgaImage screen = grabScreen(*driver);
  EXPECT_GT(spriteMatch(screen, sheet::kNameEntryHeading, 290, 200), 0.95);
  // The panel shows around the heading, the text and the box.
  EXPECT_GT(spriteMatch(screen, sheet::kDialogPanel, 260, 226), 0.5);
  // The black box, with the name in blue in it.
  EXPECT_TRUE(pixelIs(screen, 301, 356, 0, 0, 0));
  EXPECT_TRUE(pixelIs(screen, 723, 399, 0, 0, 0));
  EXPECT_FALSE(pixelIs(screen, 723, 400, 0, 0, 0));
  EXPECT_GT(pixelsOfColour(screen, 300, 355, 60, 45, 48, 120, 204), 40);
  EXPECT_EQ(pixelsOfColour(screen, 360, 355, 360, 45, 48, 120, 204), 0);  // two letters only
}

struct TypingCase {
  const char* what;
  std::vector<std::vector<KeyId>> frames;  // the keys held on each frame, in turn
  const char* name;
};

std::vector<std::vector<KeyId>> taps(std::initializer_list<KeyId> keys) {
  std::vector<std::vector<KeyId>> frames;
  for (KeyId key : keys) {
    frames.push_back({key});
    frames.push_back({});
  }
  return frames;
}

TEST_F(NameEntryTest, KeysEditTheNameByTheirRules) {
  const KeyId A = Key::A;
  const TypingCase cases[] = {
      {"fifteen letters keep the first fourteen",
       taps({A, A + 1, A + 2, A + 3, A + 4, A + 5, A + 6, A + 7, A + 8, A + 9, A + 10, A + 11,
             A + 12, A + 13, A + 14}),
       "ABCDEFGHIJKLMN"},
      {"Shift gives ! on 1 and changes nothing else",
       {{Key::LeftShift},
        {Key::LeftShift, kOne},
        {Key::LeftShift},
        {Key::RightShift, A},
        {Key::RightShift},
        {Key::RightShift, Key::Digit0 + 2},
        {},
        {kOne},
        {}},
       "!A21"},
      {"digits, space and full stop", taps({kFullStop, Key::Space, Key::Digit0, Key::Digit9}),
       ". 09"},
      {"Backspace removes the last character and nothing on an empty name",
       taps({A, A + 1, Key::Backspace, Key::Backspace, Key::Backspace, A + 2}), "C"},
      {"a second key waits for the first to be let go",
       {{A}, {A, A + 1}, {A + 1}, {A + 1}, {}},
       "AB"},
      {"a second key let go first is never taken", {{A}, {A, A + 1}, {A}, {}}, "A"},
  };
  openNameEntry();
  for (const TypingCase& c : cases) {
    std::memset(game.playerName, 0, sizeof game.playerName);
    for (const std::vector<KeyId>& held : c.frames) {
      for (KeyId k = 0; k < Key::Count; ++k) driver->key(k, false);
      for (KeyId k : held) driver->key(k, true);
      driver->frame();
    }
    EXPECT_EQ(nameOf(game.playerName), c.name) << c.what;
    EXPECT_EQ(game.playerName[14], '\0') << c.what;
    EXPECT_TRUE(game.puzzle.nameEntryActive) << c.what;
  }
}

TEST_F(NameEntryTest, EmptyNameIsEnteredAsAnonymous) {
  openNameEntry();
  driver->tap(Key::Enter);
  EXPECT_EQ(game.screenState, HighScores);
  EXPECT_EQ(std::string(highScoreName(game.highScores.entries[0][5])), "ANONYMOUS");
  EXPECT_EQ(programFile(*driver, "player.raw"), std::string("ANONYMOUS\0\0\0\0\0\0", 15));
}

}  // namespace
