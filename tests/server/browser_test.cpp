// The score server's web pages as a player's browser shows them: fetched from the running
// server program and rendered by headless Chromium.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "online/net_online_scores.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

// Runs headless Chromium on the address and gives what it printed (the rendered page's DOM).
std::string renderedDom(const std::string& address) {
  const std::string command =
      "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --dump-dom '" +
      address + "' 2>/dev/null";
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, n);
  ::pclose(output);
  return text;
}

class BrowserTest : public TempFolderTest {};

TEST_F(BrowserTest, ThePagesLoadAndTheScorePageListsTheModesRowsInOrder) {
  RunningServer server(dbPath(), {"--quiet"});
  ASSERT_GT(server.port(), 0);
  // Four scores in mode 2 through the game's own service, and one in mode 1.
  auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});
  const ScoreSubmission sent[] = {{2, 4, 1234, "ANNA"},
                                  {2, 12, 48250771, "BERT"},
                                  {2, 7, 987654, "CORA"},
                                  {1, 9, 5555555, "OTHER MODE"},
                                  {2, 1, 0, "DAN"}};
  for (const ScoreSubmission& s : sent) {
    service->submitScoreAndFetchList(s);
    while (service->state() == RequestState::Busy) ::usleep(1000);
    ASSERT_EQ(service->state(), RequestState::Done) << s.playerName;
  }

  const std::string root = "http://127.0.0.1:" + std::to_string(server.port());
  httplib::Client client("127.0.0.1", server.port());
  for (const char* path : {"/", "/games/tessellix", "/scores.php?gid=tsx&d=2"}) {
    const auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 200) << path;
    const std::string dom = renderedDom(root + path);
    EXPECT_NE(dom.find("<h1>"), std::string::npos) << path << ": " << dom.substr(0, 200);
  }

  const std::string dom = renderedDom(root + "/scores.php?gid=tsx&d=2");
  const std::vector<std::string> rows = {
      "<td class=\"number\">1</td><td class=\"name\">BERT</td><td class=\"number\">12</td>"
      "<td class=\"number\">48,250,771</td>",
      "<td class=\"number\">2</td><td class=\"name\">CORA</td><td class=\"number\">7</td>"
      "<td class=\"number\">987,654</td>",
      "<td class=\"number\">3</td><td class=\"name\">ANNA</td><td class=\"number\">4</td>"
      "<td class=\"number\">1,234</td>",
      "<td class=\"number\">4</td><td class=\"name\">DAN</td><td class=\"number\">1</td>"
      "<td class=\"number\">0</td>",
  };
  size_t at = 0;
  for (const std::string& row : rows) {
    const size_t found = dom.find(row, at);
    ASSERT_NE(found, std::string::npos) << row;
    at = found;
  }
  EXPECT_EQ(dom.find("OTHER MODE"), std::string::npos);
}

}  // namespace
