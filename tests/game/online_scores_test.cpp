// The online list after a score was sent: against a crafted server for each state and layout,
// and end to end against the score server program with the player's upload.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/ui/sprite_blit.h"
#include "media/text/truetype_text.h"
#include "online/net_online_scores.h"
#include "server/sqlite_score_store.h"
#include "tests/online/crafted_reply_server.h"
#include "tests/online/reply_bytes.h"
#include "tests/server/running_server.h"
#include "tests/support/game_driver.h"
#include "tests/support/loopback_port.h"
#include "tests/support/play_bot.h"
#include "tests/support/play_flow.h"
#include "tests/support/screen_reads.h"

namespace {

using namespace std::chrono_literals;

// The text colours over the list's black panels, told apart by hue: the middle of a glyph's
// strokes (strict), or any of its pixels, edges included (loose).
bool isGold(const uint8_t* bgra) {
  return bgra[2] > 110 && bgra[2] > bgra[0] + 60;
}
bool isBlue(const uint8_t* bgra) {
  return bgra[0] > 110 && bgra[0] > bgra[2] + 60;
}
bool isStrictGold(const uint8_t* bgra) {
  return bgra[2] > 170 && bgra[2] > bgra[0] + 100;
}
bool isStrictBlue(const uint8_t* bgra) {
  return bgra[0] > 170 && bgra[0] > bgra[2] + 120;
}
bool isLooseInk(const uint8_t* bgra) {
  return bgra[0] > 60 || bgra[1] > 60 || bgra[2] > 60;
}

using Colour = bool (*)(const uint8_t*);

int pixelsIn(const TgaImage& screen, Colour colour, int x, int y, int w, int h) {
  int count = 0;
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) count += colour(screen.at(i, j)) ? 1 : 0;
  }
  return count;
}

class OnlineScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    driver.pointAt(1010, 10);  // the pointer out of the way
    game.puzzle.gameMode = 2;
    game.puzzle.level = 9;
    game.puzzle.score = 123456;
    std::strcpy(game.onlinePlayerName, "ME");
  }

  // Sends the game's score to a server on `port` and shows the online list, as the upload
  // question does.
  void send(int port) {
    game.onlineScores = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", port, 10000});
    game.onlineScores->submitScoreAndFetchList(ScoreSubmission{2, 9, 123456, "ME"});
    game.screenState = OnlineScores;
  }

  // Frames until the exchange has ended.
  void waitForAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (game.onlineScores->state() == RequestState::Busy &&
           std::chrono::steady_clock::now() < deadline) {
      driver.frame();
    }
    driver.frame();
  }

  // The band of a list row or line (the text's line box is 15 pixels high).
  int inRow(const TgaImage& screen, Colour colour, int y, int x = 187, int w = 646) {
    return pixelsIn(screen, colour, x, y, w, 15);
  }

  // The line shown at y is the expected text in `font`: drawn again there over plain black, the
  // middles of its strokes fall on ink of the shown line, and the other way round. (The edges
  // of the glyphs blend with what lies under them, which differs.)
  void expectLine(const TgaImage& shown, TrueTypeText* font, Colour strict, int y,
                  const std::vector<std::pair<int, std::string>>& columns, int rightColumnEnd = 0,
                  const std::string& right = "") {
    fillRect(187, y - 2, 833, y + 16, 0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& [x, text] : columns) font->drawString(text.c_str(), x, y, 0);
    if (!right.empty()) font->drawStringRight(right.c_str(), rightColumnEnd, y, 0);
    const TgaImage reference = grabScreen(driver);
    int inked = 0;
    int missing = 0;
    int extra = 0;
    for (int j = y - 2; j < y + 16; ++j) {
      for (int i = 187; i < 833; ++i) {
        inked += strict(reference.at(i, j)) ? 1 : 0;
        missing += strict(reference.at(i, j)) && !isLooseInk(shown.at(i, j)) ? 1 : 0;
        extra += strict(shown.at(i, j)) && !isLooseInk(reference.at(i, j)) ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 6) << "y " << y;
    EXPECT_EQ(missing, 0) << "y " << y;
    EXPECT_EQ(extra, 0) << "y " << y;
  }

  GameDriver driver;
};

TEST_F(OnlineScoresTest, FiveRowsWithThePlayerThirdInGold) {
  CraftedReplyServer server;
  server.setReply(ReplyBytes::valid(5, 3));
  send(server.port());
  waitForAnswer();
  ASSERT_EQ(game.onlineScores->state(), RequestState::Done);
  const TgaImage screen = grabScreen(driver);
  for (int i = 0; i < 5; ++i) {
    const int y = 160 + 17 * i;
    if (i == 2) {
      EXPECT_GT(inRow(screen, isGold, y), 60) << i;
      EXPECT_EQ(inRow(screen, isBlue, y), 0) << i;
    } else {
      EXPECT_GT(inRow(screen, isBlue, y), 60) << i;
      EXPECT_EQ(inRow(screen, isGold, y), 0) << i;
    }
  }
  EXPECT_EQ(inRow(screen, isBlue, 245) + inRow(screen, isGold, 245), 0);  // no "..." row
  EXPECT_GT(inRow(screen, isBlue, 543), 60);                              // the purge line
  EXPECT_GT(inRow(screen, isGold, 567), 30);                              // the notices
  EXPECT_GT(inRow(screen, isGold, 587), 30);
  expectLine(screen, game.fontGold10, isStrictGold, 194, {{200, "3"}, {325, "PLAYER3"}, {570, "3"}},
             822, "998");
}

TEST_F(OnlineScoresTest, APlaceBeyondTwentyFollowsTheListAfterAnEllipsisRow) {
  const struct {
    int32_t position;
    const char* rank;
  } cases[] = {{57, "57"}, {21, "21"}};
  for (const auto& c : cases) {
    CraftedReplyServer server;
    server.setReply(ReplyBytes::valid(20, c.position));
    send(server.port());
    waitForAnswer();
    ASSERT_EQ(game.onlineScores->state(), RequestState::Done);
    const TgaImage screen = grabScreen(driver);
    EXPECT_EQ(pixelsIn(screen, isGold, 187, 158, 646, 340), 0) << c.rank;  // all 20 in blue
    EXPECT_GT(inRow(screen, isBlue, 160 + 17 * 19), 60) << c.rank;
    expectLine(screen, game.fontBlue10, isStrictBlue, 500,
               {{200, "..."}, {325, "..."}, {570, "..."}}, 822, "...");
    expectLine(screen, game.fontGold10, isStrictGold, 517, {{200, c.rank}, {325, "ME"}, {570, "9"}},
               822, "123,456");
  }
}

TEST_F(OnlineScoresTest, WaitingLineShowsWhileTheServerHoldsItsAnswer) {
  auto server = std::make_unique<CraftedReplyServer>();
  server->setSilent();
  send(server->port());
  driver.frames(3);
  ASSERT_EQ(game.onlineScores->state(), RequestState::Busy);
  expectLine(grabScreen(driver), game.fontBlue10, isStrictBlue, 160,
             {{200, "Retrieving highscores from server..."}});

  // Back leaves at once; the exchange goes on, and its end later harms nothing.
  driver.clickAt(620, 670);
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_EQ(game.onlineScores->state(), RequestState::Busy);
  server.reset();
  const auto deadline = std::chrono::steady_clock::now() + 15s;
  while (game.onlineScores->state() == RequestState::Busy &&
         std::chrono::steady_clock::now() < deadline) {
    driver.frame();
  }
  EXPECT_EQ(game.onlineScores->state(), RequestState::Failed);
  driver.frames(2);
  EXPECT_EQ(game.screenState, ModeSelect);
}

TEST_F(OnlineScoresTest, FailuresShowOneOfTwoLines) {
  send(freeLoopbackPort());  // nothing listens there
  waitForAnswer();
  ASSERT_EQ(game.onlineScores->state(), RequestState::Failed);
  expectLine(grabScreen(driver), game.fontBlue10, isStrictBlue, 160,
             {{200, "Could not connect to server!"}});

  CraftedReplyServer server;
  ReplyBytes refused;
  refused.text(ReplyBytes::head()).int32(0x00010001).int32(-2).text("\r\n");
  server.setReply(refused.str());
  send(server.port());
  waitForAnswer();
  ASSERT_EQ(game.onlineScores->errorCode(), 99);
  expectLine(grabScreen(driver), game.fontBlue10, isStrictBlue, 160,
             {{200, "Server refused username submission!"}});
}

TEST_F(OnlineScoresTest, FrameBannerAndButtonsAtTheirPlaces) {
  CraftedReplyServer server;
  server.setReply(ReplyBytes::valid(3, 1));
  send(server.port());
  waitForAnswer();
  const TgaImage screen = grabScreen(driver);
  EXPECT_EQ(
      picturesNotShown(screen,
                       {
                           {"banner", {1222, 1594, 1936, 1714}, 155, 20},
                           {"web-page button", {1820, 1720, 1984, 1870}, 770, 595},
                           {"mode 2 title", {1670, 117, 1929, 238}, 180, 605},
                           {"back caption", {313, 624, 364, 651}, 600, 655},
                           {"frame's left edge, beside the list", {1475, 505, 1550, 705}, 112, 315},
                       },
                       0.85),
      std::vector<std::string>{});

  driver.pointAt(600, 670);  // hovering back shows the sparkles at its anchor
  driver.frame();
  EXPECT_TRUE(game.sparkles.shown);
  EXPECT_EQ(game.sparkles.anchorX, 509);
  EXPECT_EQ(game.sparkles.anchorY, 636);
}

// A whole game played on the board to its end, its score entered under "ZOE" and sent with
// Yes: the server program, checking scores as installed, replays the game's record and ranks it
// second, between scores already on its list.
TEST_F(OnlineScoresTest, AGamePlayedToItsEndAndSentIsCheckedAndRankedByTheRealServer) {
  constexpr uint32_t kServerNow = 1'800'000'000;
  TempFolder data;
  const std::string db = data.file("scores.sqlite");
  {
    SqliteScoreStore before(db);
    for (const auto& [name, score] :
         {std::pair{"ALPHA", 900000000u}, {"BRAVO", 2u}, {"CHARLIE", 1u}})
      ASSERT_TRUE(before.submit(Submission{1, 5, score, name}));
  }
  RunningServer server(db, {"--quiet", "--fixed-clock", std::to_string(kServerNow)},
                       ScoreChecks::RecordsOnly);
  ASSERT_GT(server.port(), 0);
  game.onlineScores = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});

  // Levels seeded with times, as the game seeds them: the game began ten minutes ago.
  uint32_t levelTime = kServerNow - 600;
  game.puzzle.levelSeed = [&levelTime] { return levelTime += 60; };
  startGameFromModeSelect(driver, 1);
  ASSERT_EQ(game.screenState, Playing);
  for (int presses = 0; !game.puzzle.gameOver; ++presses) {
    ASSERT_LT(presses, 2000);
    if (game.puzzle.levelOver) {
      driver.clickAt(512, 745);  // continues to the next level
    } else {
      removeGroupByPressing(driver, largestGroupCell(game.board));
    }
  }
  // The seeds fix the game: worked out once, written here as they are.
  ASSERT_EQ(game.puzzle.level, 2);
  ASSERT_EQ(game.puzzle.score, 254588u);

  // The game-over panel, the name entry, the high-score screen, the upload question and Yes.
  driver.pointAt(100, 700);
  driver.clickAt(512, 745);
  ASSERT_TRUE(game.puzzle.nameEntryActive);
  driver.typeLetters("ZOE");
  driver.tap(Key::Enter);
  ASSERT_EQ(game.screenState, HighScores);
  driver.clickAt(500, 300);
  ASSERT_TRUE(game.askUpload);
  driver.clickAt(400, 430);
  ASSERT_EQ(game.screenState, OnlineScores);
  driver.pointAt(1010, 10);
  waitForAnswer();
  ASSERT_EQ(game.onlineScores->state(), RequestState::Done) << game.onlineScores->errorMessage();
  EXPECT_EQ(game.onlineScores->playerPosition(), 2);

  const TgaImage screen = grabScreen(driver);
  expectLine(screen, game.fontGold10, isStrictGold, 177, {{200, "2"}, {325, "ZOE"}, {570, "2"}},
             822, "254,588");
  EXPECT_GT(inRow(screen, isBlue, 160), 60);
  EXPECT_EQ(inRow(screen, isGold, 160), 0);

  SqliteScoreStore stored(db);
  const std::vector<ListedScore> top = stored.top(1);
  ASSERT_EQ(top.size(), 4u);
  EXPECT_EQ(top[1].name, "ZOE");
  EXPECT_EQ(top[1].score, 254588u);
  EXPECT_EQ(top[1].level, 2);
}

}  // namespace
