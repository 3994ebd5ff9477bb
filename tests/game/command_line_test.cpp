// The game's command line, and the score server it chooses for the run.
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/game_context.h"
#include "online/net_online_scores.h"
#include "online/online_config.h"
#include "tests/online/crafted_reply_server.h"
#include "tests/online/reply_bytes.h"

namespace {

using Action = CommandLine::Action;

// argv[0] is the program's name, so it is put in front to make the vector read like a real command
// line.
CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tessellix");
  return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ParsesEachOption) {
  // Each case gives the arguments and what must come of them; host, port and windowed are checked
  // only when the action is not Error.
  struct Case {
    std::vector<const char*> args;
    Action action;
    bool windowed;
    const char* host;
    int port;
    const char* error;  // a part of the message, for Action::Error
  } cases[] = {
      {{}, Action::Play, false, "", 0, ""},
      {{"--windowed"}, Action::Play, true, "", 0, ""},
      {{"--score-server", "127.0.0.1:28080"}, Action::Play, false, "127.0.0.1", 28080, ""},
      {{"--score-server=scores.example:8080", "--windowed"},
       Action::Play,
       true,
       "scores.example",
       8080,
       ""},
      {{"--score-server", "[::1]:9000"}, Action::Play, false, "::1", 9000, ""},
      {{"--windowed", "--help", "--bogus"}, Action::Help, true, "", 0, ""},
      {{"-h"}, Action::Help, false, "", 0, ""},
      {{"--version"}, Action::Version, false, "", 0, ""},
      {{"--bogus"}, Action::Error, false, "", 0, "unknown option '--bogus'"},
      {{"-w"}, Action::Error, false, "", 0, "unknown option '-w'"},
      {{"level3"}, Action::Error, false, "", 0, "unexpected argument 'level3'"},
      {{"--score-server"}, Action::Error, false, "", 0, "needs HOST:PORT"},
      {{"--score-server", "localhost"}, Action::Error, false, "", 0, "'localhost' is not"},
      {{"--score-server", "localhost:0"}, Action::Error, false, "", 0, "is not HOST:PORT"},
      {{"--score-server", "localhost:65536"}, Action::Error, false, "", 0, "is not HOST:PORT"},
      {{"--score-server", "localhost:80x"}, Action::Error, false, "", 0, "is not HOST:PORT"},
      {{"--score-server", ":80"}, Action::Error, false, "", 0, "is not HOST:PORT"},
      {{"--score-server", "::1:80"}, Action::Error, false, "", 0, "is not HOST:PORT"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* a : c.args) shown += std::string(a) + " ";
    // The joined arguments name the failing case in each message.
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action);
    if (c.action == Action::Error) {
      // Only part of the error text is required, so the message may carry more words around it.
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
      continue;
    }
    EXPECT_EQ(line.windowed, c.windowed);
    EXPECT_EQ(line.scoreServerHost, c.host);
    EXPECT_EQ(line.scoreServerPort, c.port);
  }
}

TEST(CommandLine, ReducedMotionIsAFlagOfItsOwn) {
  EXPECT_TRUE(parse({"--reduced-motion"}).reducedMotion);
  EXPECT_TRUE(parse({"--windowed", "--reduced-motion"}).reducedMotion);
  EXPECT_FALSE(parse({"--windowed"}).reducedMotion);
  // The flag takes no value; "=yes" makes the whole line an error.
  EXPECT_EQ(parse({"--reduced-motion=yes"}).action, Action::Error);
}

TEST(CommandLine, DailySwitchesTheDailyChallengeOnForTheRun) {
  EXPECT_FALSE(parse({"--windowed"}).daily);
  EXPECT_EQ(parse({"--daily=yes"}).action, Action::Error);
  const CommandLine line = parse({"--daily"});
  ASSERT_TRUE(line.daily);
  // The global is cleared before and after, so the check does not depend on, or leak into, other
  // tests that use game.daily.
  game.daily.on = false;
  // -1 is the value that lets the run go on to play, as opposed to an exit status.
  EXPECT_EQ(applyCommandLine(line), -1);
  EXPECT_TRUE(game.daily.on);
  game.daily.on = false;
}

// Help and version return 0 and an error returns 2, each written to its own stream, which is
// captured to read the text.
TEST(CommandLine, EarlyActionsExitWithTheirStatus) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(applyCommandLine(parse({"--help"})), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  for (const char* option : {"--windowed", "--reduced-motion", "--daily", "TESSELLIX_DATE",
                             "--score-server HOST:PORT", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The help text must also list the game's keys, not only its options.
  for (const char* key : {"Tab, Shift+Tab, arrows", "arrows in play", "Enter, Space",
                          "U, Backspace, Ctrl+Z", "Escape", "gamepad"})
    EXPECT_NE(help.find(key), std::string::npos) << key;

  testing::internal::CaptureStdout();
  EXPECT_EQ(applyCommandLine(parse({"--version"})), 0);
  // rfind at position 0 checks that the version output begins with the program's name.
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("tessellix ", 0), 0u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(applyCommandLine(parse({"--fullscreen"})), 2);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("tessellix: unknown option '--fullscreen'"), std::string::npos) << error;
  EXPECT_NE(error.find("--help"), std::string::npos) << error;
}

class RunSettings : public ::testing::Test {
 protected:
  // Run settings are global, so each test puts back the built-in server and full screen for the
  // tests after it.
  void TearDown() override {
    setScoreServer(kScoreServerHost, kScoreServerPort);
    game.fullScreen = true;
  }
};

TEST_F(RunSettings, WindowedStartsTheGameInAWindow) {
  // Full screen is the default before any option is applied.
  EXPECT_TRUE(game.fullScreen);
  EXPECT_EQ(applyCommandLine(parse({"--windowed"})), -1);
  EXPECT_FALSE(game.fullScreen);
}

TEST_F(RunSettings, TheBuiltInServerStaysWithoutTheOption) {
  EXPECT_EQ(applyCommandLine(parse({})), -1);
  EXPECT_EQ(scoreServerHost(), kScoreServerHost);
  EXPECT_EQ(scoreServerPort(), kScoreServerPort);
  EXPECT_EQ(webSiteRoot(), kWebSiteRoot);
}

TEST_F(RunSettings, WebRootFollowsTheServer) {
  struct Case {
    const char* address;
    const char* root;
  } cases[] = {
      {"127.0.0.1:28080", "http://127.0.0.1:28080"},
      {"scores.example:80", "http://scores.example"},
      {"[::1]:8080", "http://[::1]:8080"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applyCommandLine(parse({"--score-server", c.address})), -1);
    EXPECT_EQ(webSiteRoot(), c.root) << c.address;
  }
}

// The service the game makes at start-up posts to the server named on the command line.
TEST_F(RunSettings, ScoresArePostedToTheServerOfTheCommandLine) {
  CraftedReplyServer server;
  // The crafted server answers with a valid reply of three entries, which entryCount must then
  // show.
  server.setReply(ReplyBytes::valid(3));
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  ASSERT_EQ(applyCommandLine(parse({"--score-server", address.c_str()})), -1);

  auto service = NetOnlineScores::create();
  service->submitScoreAndFetchList(ScoreSubmission{2, 5, 4321, "COMMAND LINE"});
  // The request runs in the background, so the state is polled every 2 ms for at most 30 seconds
  // before it is judged.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (service->state() == RequestState::Busy && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(service->state(), RequestState::Done) << service->errorMessage();
  EXPECT_EQ(service->entryCount(), 3);
  // Exactly one request must reach this server, and it must be a POST to the backend path, showing
  // that the command line's address was used.
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.lastRequest().rfind("POST /backend/backend.php HTTP/1.1\r\n", 0), 0u)
      << server.lastRequest().substr(0, 80);
}

}  // namespace
