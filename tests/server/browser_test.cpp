// The score server's web pages as a player's browser shows them: fetched from the running
// server program and rendered by headless Chromium.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "online/net_online_scores.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "puzzle/daily_seeds.h"
#include "recorded_game.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

// Runs headless Chromium on the address and gives what it printed (the rendered page's DOM).
// `extra` adds options (a window size, time for scripts to finish).
std::string renderedDom(const std::string& address, const std::string& extra = "") {
  const std::string command =
      "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage " + extra +
      " --dump-dom '" + address + "' 2>/dev/null";
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return {};
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, n);
  ::pclose(output);
  return text;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The accessibility rules of WCAG 2.1 levels A and AA, run by axe-core inside the page: the
// page's HTML is written to a file with the rules and a script that runs them and appends the
// violations to the page as JSON ("[]" when there is none), which the dumped DOM then shows.
std::string axeViolations(const std::string& html, const std::string& axeScript,
                          const std::string& file, const char* windowSize) {
  const std::string run =
      "<script>" + axeScript +
      "</script><script>axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', "
      "'wcag21a', 'wcag21aa']}}).then(function (r) { var p = document.createElement('pre'); "
      "p.id = 'axe-violations'; p.textContent = 'AXE ' + JSON.stringify(r.violations.map("
      "function (v) { return {id: v.id, nodes: v.nodes.map(function (n) { return "
      "n.target.join(' '); })}; })); document.body.appendChild(p); });</script>";
  std::string page = html;
  const size_t end = page.rfind("</body>");
  if (end == std::string::npos) return "no </body> in the page";
  page.insert(end, run);
  std::ofstream(file, std::ios::binary) << page;
  const std::string dom = renderedDom("file://" + file, std::string("--window-size=") + windowSize +
                                                            " --virtual-time-budget=20000");
  const std::string mark = "<pre id=\"axe-violations\">AXE ";
  const size_t at = dom.find(mark);
  if (at == std::string::npos) return "axe-core did not report";
  const size_t from = at + mark.size();
  return dom.substr(from, dom.find("</pre>", from) - from);
}

class BrowserTest : public TempFolderTest {};

TEST_F(BrowserTest, EveryPagePassesTheAccessibilityRulesAtPhoneAndDesktopWidths) {
  const std::string axeScript = fileText(TX_AXE_SCRIPT);
  ASSERT_GT(axeScript.size(), 100000u)
      << TX_AXE_SCRIPT << " is missing: scripts/install-deps.sh installs it";
  RunningServer server(dbPath(), {"--quiet"}, ScoreChecks::RecordsOnly);
  ASSERT_GT(server.port(), 0);
  httplib::Client client("127.0.0.1", server.port());
  // A weekly and a daily game of mode 2 on the server's day, so the tables have rows.
  const int32_t today = utcDateOf(static_cast<int64_t>(std::time(nullptr)));
  for (const RecordedGame& game :
       {playRecordedGame(2, static_cast<uint32_t>(std::time(nullptr)) - 600),
        playDailyGame(2, today)}) {
    const std::string form = "gid=tessellix&dif=2&lvl=" + std::to_string(game.level) +
                             "&arg=ANNA&int=" + std::to_string(game.score) + "&rec=" + game.text;
    const auto reply =
        client.Post("/backend/backend.php", "data=" + encipherPayload(form, protocol::kPayloadKey),
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
  }
  const struct {
    const char* path;
    int status;
  } pages[] = {{"/", 200},
               {"/games/tessellix", 200},
               {"/scores.php?gid=tsx&d=2", 200},
               {"/scores.php?gid=tsx&d=3", 200},
               {"/daily?d=2", 200},
               {"/no/such/page", 404}};
  int index = 0;
  for (const auto& page : pages) {
    const auto reply = client.Get(page.path);
    ASSERT_TRUE(reply) << page.path;
    EXPECT_EQ(reply->status, page.status) << page.path;
    if (std::string(page.path) == "/daily?d=2") {
      EXPECT_NE(reply->body.find(">ANNA<"), std::string::npos) << "the daily game's row";
    }
    for (const char* width : {"375,812", "1280,900"}) {
      const std::string file = (folder_ / ("page" + std::to_string(index++) + ".html")).string();
      EXPECT_EQ(axeViolations(reply->body, axeScript, file, width), "[]")
          << page.path << " at " << width;
    }
  }
}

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
