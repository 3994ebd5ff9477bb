// The game's online service against the score server program, started as the README does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "online/net_online_scores.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;

// Polls every 2 ms until the worker leaves Busy or 30 s pass, then returns the state as it is. A
// stalled worker therefore fails the assertion as Busy instead of hanging the test.
RequestState waitForWorker(const NetOnlineScores& service) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (service.state() == RequestState::Busy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  return service.state();
}

class EndToEndTest : public TempFolderTest {};

TEST_F(EndToEndTest, SubmissionsComeBackInTheListWithTheirPositions) {
  RunningServer server(dbPath());
  ASSERT_GT(server.port(), 0);
  auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});

  service->submitScoreAndFetchList(ScoreSubmission{2, 5, 300000, "FIRST"});
  ASSERT_EQ(waitForWorker(*service), RequestState::Done) << service->errorMessage();
  // 123456 is below the first score of 300000, so this entry lists second and playerPosition()
  // reads 2.
  service->submitScoreAndFetchList(ScoreSubmission{2, 7, 123456, "PLAYER ONE!"});
  ASSERT_EQ(waitForWorker(*service), RequestState::Done) << service->errorMessage();

  ASSERT_EQ(service->entryCount(), 2);
  EXPECT_STREQ(service->entries()[0].name, "FIRST");
  EXPECT_STREQ(service->entries()[1].name, "PLAYER ONE!");
  EXPECT_EQ(service->entries()[1].level, 7);
  EXPECT_EQ(service->entries()[1].score, 123456);
  EXPECT_EQ(service->playerPosition(), 2);
  EXPECT_EQ(std::string(service->purgeLine()).size(),
            std::string("List is purged weekly - Last Purge: ").size() + 11);
  EXPECT_NE(std::string(service->noticeLine1()).find("PLAYER ONE!"), std::string::npos);

  // A failed exchange also changes the entry count: after this failure it reads -2, not the
  // earlier 2.
  service->submitScoreAndFetchList(ScoreSubmission{2, 7, 5, "SYSOP"});
  EXPECT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_EQ(service->errorCode(), 99);
  EXPECT_EQ(service->entryCount(), -2);

  // A name the server cannot accept is a failed exchange, not a crash on either side.
  service->submitScoreAndFetchList(ScoreSubmission{2, 7, 5, "lower case"});
  EXPECT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_EQ(service->errorCode(), 1);
  // Score 1 is below every stored score. Position 3 rather than 4 or 5 shows that neither refused
  // submission was stored.
  service->submitScoreAndFetchList(ScoreSubmission{2, 1, 1, "LAST"});
  ASSERT_EQ(waitForWorker(*service), RequestState::Done);
  EXPECT_EQ(service->playerPosition(), 3);
}

}  // namespace
