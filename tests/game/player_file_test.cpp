// The player file: what its bytes give as a name, and a file with bytes the name entry never
// types, from start-up to the upload.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_context.h"
#include "game/player_file.h"
#include "online/net_online_scores.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

// Checks how the player file's bytes become the fixed-size name, then follows a file of odd bytes
// through start-up, game over offline, the upload prompt and the sent form. The byte cases decode
// into a buffer prefilled with 'x', so any byte left unwritten fails against the zero-padded
// expectation.
struct FileCase {
  const char* what;
  std::string bytes;
  std::string name;
};

TEST(PlayerFileBytes, GiveANameOfAtMostFourteenCharactersZeroPadded) {
  const FileCase cases[] = {
      {"empty file", "", ""},
      {"a saved name", std::string("ANNA\0\0\0\0\0\0\0\0\0\0\0", 15), "ANNA"},
      {"shorter than 15 bytes", "BOB", "BOB"},
      {"no zero byte", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMN"},
      {"bytes after the terminator", std::string("AB\0CDEFGHIJKLMN", 15), "AB"},
      {"control and high bytes", std::string("\x01\x7f\x80\xff\t%&=+ .!\x1b\xfeZ", 15),
       std::string("\x01\x7f\x80\xff\t%&=+ .!\x1b\xfe", 14)},
      {"longer than 15 bytes", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMN"},
  };
  for (const FileCase& c : cases) {
    char name[kPlayerNameBytes];
    std::memset(name, 'x', sizeof name);
    decodePlayerName(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), name);
    std::string expected = c.name;
    // For example, "BOB" is expected as B, O, B followed by zeros up to kPlayerNameBytes.
    expected.resize(kPlayerNameBytes, '\0');
    EXPECT_EQ(std::string(name, sizeof name), expected) << c.what;
  }
}

TEST(PlayerFileInTheGame, OddBytesLoadDrawAndAreSentEscaped) {
  const std::string odd("\x01\x7f\x80\xff\t%&=+ .!\x1b\xfeZ", 15);
  GameDriverOptions options;
  options.programFiles = {{"player.raw", odd}};
  GameDriver driver(options);
  ASSERT_TRUE(driver.started()) << driver.startError();
  // Fourteen bytes are kept and the fifteenth is zero, so the trailing 'Z' is dropped.
  EXPECT_EQ(std::string(game.playerName, sizeof game.playerName), odd.substr(0, 14) + '\0');

  keepSubmissionsOffline();
  reachGameOver(driver, 3, 1000, 1);
  driver.clickAt(500, 500);
  ASSERT_EQ(game.screenState, HighScores);
  driver.clickAt(500, 500);
  ASSERT_TRUE(game.askUpload);
  driver.pointAt(1000, 760);
  driver.frame();
  const TgaImage screen = grabScreen(driver);
  // The printable ones show in the box; nothing spills out of it.
  EXPECT_GT(pixelsOfColour(screen, 300, 345, 424, 45, 48, 120, 204), 40);
  // Black at the box's right edge shows no glyph was drawn past it.
  EXPECT_TRUE(pixelIs(screen, 723, 389, 0, 0, 0));

  driver.clickAt(400, 430);
  ASSERT_EQ(game.screenState, OnlineScores);
  const std::string& body = game.onlineScores->body();
  // Each byte must be printable ASCII other than space, so the name's control, high and space
  // bytes must travel escaped.
  for (char c : body) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte > 32 && byte < 127) << static_cast<int>(byte);
  }
  const auto fields = parseFormBody(body);
  ASSERT_TRUE(fields.has_value());
  // The five fields and the game's record: the name's "&" and "=" split nothing.
  ASSERT_EQ(fields->size(), 6u);
  // Parsing gives the name back whole as field 3, so the escaping round-trips.
  EXPECT_EQ((*fields)[3].first, "arg");
  EXPECT_EQ((*fields)[3].second, odd.substr(0, 14));
  EXPECT_EQ((*fields)[5].first, "rec");
  EXPECT_EQ(programFile(driver, "player.raw"), odd.substr(0, 14) + '\0');
}

}  // namespace
