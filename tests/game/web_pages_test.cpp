// The web pages the game opens: the window leaves full screen first, and each address is the
// configured root with the page's path, whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_context.h"
#include "game/web_pages.h"
#include "media/tools/system_dialogs.h"
#include "media/window/render_window.h"
#include "online/online_config.h"
#include "tests/support/game_driver.h"

namespace {

std::vector<std::string> opened;

// Addresses handed to the test opener, in the order asked; SetUp clears it so each test starts
// empty.
void recordUrl(const char* url, bool maximised) {
  EXPECT_TRUE(maximised);
  opened.emplace_back(url);
}

class WebPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    opened.clear();
    setUrlOpenerForTesting(recordUrl);
    // The score server's root is saved here and restored in TearDown, since tests change it with
    // setScoreServer.
    savedHost = scoreServerHost();
    savedPort = scoreServerPort();
  }
  void TearDown() override {
    setUrlOpenerForTesting(nullptr);
    setScoreServer(savedHost, savedPort);
  }
  GameDriver driver;
  std::string savedHost;
  int savedPort = 0;
};

TEST_F(WebPagesTest, FromFullScreenTheWindowBecomesWindowedAndThePageOpens) {
  game.fullScreen = true;
  game.window->setFullScreen(true);
  driver.frame();
  ASSERT_TRUE(game.window->isFullScreen());
  setScoreServer("scores.example", 8080);
  game.puzzle.gameMode = 2;
  // Page 3 is the scores page: its address carries the game mode as d, so mode 2 gives d=2.
  openWebPage(3);
  EXPECT_FALSE(game.fullScreen);
  EXPECT_FALSE(game.window->isFullScreen());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://scores.example:8080/scores.php?gid=tsx&d=2");
}

TEST_F(WebPagesTest, AddressesAreTheRootAndThePathsWholeHoweverLongTheRoot) {
  // A 150-character host checks that a long root still yields each address whole, not cut short.
  const std::string longHost(150, 'h');
  for (const std::string& host : {std::string("tessellix.example"), longHost}) {
    opened.clear();
    setScoreServer(host, 80);
    game.puzzle.gameMode = 3;
    // Five pages are asked for but three addresses are expected, so pages 4 and 0 open nothing
    // here.
    for (int page : {1, 2, 3, 4, 0}) openWebPage(page);
    const std::string root = "http://" + host;
    const std::vector<std::string> expected = {root, root + "/games/tessellix",
                                               root + "/scores.php?gid=tsx&d=3"};
    EXPECT_EQ(opened, expected) << host.size();
  }
}

TEST_F(WebPagesTest, TheOnlineListsButtonOpensTheModesPageAndGoesBackToModeSelect) {
  setScoreServer("127.0.0.1", 8080);
  game.puzzle.gameMode = 1;
  game.screenState = OnlineScores;
  // This point on the OnlineScores screen is the online lists button.
  driver.clickAt(850, 670);
  EXPECT_EQ(game.screenState, ModeSelect);
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:8080/scores.php?gid=tsx&d=1"});
}

}  // namespace
