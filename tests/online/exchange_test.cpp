// Whole exchanges on a worker thread against a local server that sends crafted replies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "crafted_reply_server.h"
#include "online/net_online_scores.h"
#include "reply_bytes.h"

namespace {

using namespace std::chrono_literals;

// Later checks expect the request built from this submission to announce a 113-byte body.
const ScoreSubmission kExampleGame{1, 7, 123456, "PLAYER ONE!"};

// Tests against a silent server pass a small replyWaitMs, so the worker gives up well inside
// waitForWorker's 30 s limit.
std::shared_ptr<NetOnlineScores> serviceFor(int port, int replyWaitMs = 5000) {
  return NetOnlineScores::create(ServerEndpoint{"127.0.0.1", port, replyWaitMs});
}

// Polls like the screen does, once a "frame", until the worker has finished.
RequestState waitForWorker(const NetOnlineScores& service) {
  // The deadline keeps a stuck worker from hanging the suite; the state then still reads Busy and
  // the test's expectation fails.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (service.state() == RequestState::Busy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  return service.state();
}

std::string validReplyWithPaddingBefore(size_t headerPadding) {
  std::string reply = ReplyBytes::valid(5);
  // Offset 17 is just after the 17-byte status line, and the inserted header is 11 + padding + 2
  // bytes long. With 32580 the part before the data grows from 92 to 32685 bytes and the whole
  // reply to 32808, so its tail lies past byte 32768.
  reply.insert(17, "X-Padding: " + std::string(headerPadding, 'p') + "\r\n");
  return reply;
}

TEST(OnlineExchange, FailureTable) {
  std::string missingTrailer = ReplyBytes::valid(2);
  // Dropping the last two bytes removes the closing CR LF, so the reply ends right after the 99
  // byte.
  missingTrailer.resize(missingTrailer.size() - 2);
  // These are 40000 junk bytes after a complete reply; the case expects Done, so bytes past the
  // valid end must not matter.
  std::string oversized = ReplyBytes::valid(5) + std::string(40000, 'z');
  ReplyBytes wrongVersion;
  // This uses the same head, but the first word is 0x00010002 instead of the 0x00010001 that
  // valid() writes, followed by count 1 and 64 zero bytes.
  wrongVersion.text(ReplyBytes::head()).int32(0x00010002).int32(1).text(std::string(64, '\0'));

  // Each case runs one whole exchange. Because entryCount is checked whenever it is nonzero, the
  // "count 21" and "count -2" rows also show that the announced count is stored even when the
  // reply fails.
  struct Case {
    const char* name;
    std::string reply;
    RequestState state;
    int code;
    const char* message;
    int entryCount;  // checked when not 0
  } cases[] = {
      {"status 404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n" + std::string(40, '\0'),
       RequestState::Failed, 1, "Server-side exception.", 0},
      {"empty reply", "", RequestState::Failed, 1, "Server-side exception.", 0},
      {"no header end", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + std::string(200, 'a'),
       RequestState::Failed, 1, "Invalid protocol.", 0},
      {"no line before the data", "HTTP/1.1 200 OK\r\n\r\nabc", RequestState::Failed, 1,
       "Invalid protocol.", 0},
      {"wrong version word", wrongVersion.str(), RequestState::Failed, 1, "Invalid protocol.", 0},
      {"count 0", ReplyBytes::valid(0), RequestState::Failed, 1, "Server-side exception.", 0},
      {"count 21", ReplyBytes::valid(21), RequestState::Failed, 1, "Invalid protocol.", 21},
      {"count -2", ReplyBytes::valid(-2), RequestState::Failed, 99,
       "Server refused submission with notice.", -2},
      {"name of 15", ReplyBytes::valid(3, 3, 15), RequestState::Done, 0, "No error.", 3},
      {"name of 16", ReplyBytes::valid(3, 3, 16), RequestState::Failed, 1, "Invalid protocol.", 3},
      {"nothing after 99", missingTrailer, RequestState::Failed, 1, "Invalid protocol.", 2},
      {"reply beyond 32768 bytes", oversized, RequestState::Done, 0, "No error.", 5},
      {"data cut at 32768 bytes", validReplyWithPaddingBefore(32580), RequestState::Failed, 1,
       "Invalid protocol.", 5},
  };

  // One server serves every case; setReply before each submission decides what the next connection
  // receives.
  CraftedReplyServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.setReply(c.reply);
    // A fresh service per case keeps rows, position and error state from leaking into the next
    // case.
    auto service = serviceFor(server.port());
    service->submitScoreAndFetchList(kExampleGame);
    EXPECT_EQ(waitForWorker(*service), c.state);
    EXPECT_EQ(service->errorCode(), c.code);
    EXPECT_STREQ(service->errorMessage(), c.message);
    if (c.entryCount != 0) {
      EXPECT_EQ(service->entryCount(), c.entryCount);
    }
  }
}

TEST(OnlineExchange, RowsOfASuccessfulExchangeAndTheRequestOnTheWire) {
  CraftedReplyServer server;
  server.setReply(ReplyBytes::valid(20, 57, 15));
  auto service = serviceFor(server.port());
  service->submitScoreAndFetchList(kExampleGame);
  ASSERT_EQ(waitForWorker(*service), RequestState::Done) << service->errorMessage();
  EXPECT_EQ(service->entryCount(), 20);
  // valid(20, 57, 15) replaces the first name with 15 'N's; row 20 keeps "PLAYER20" with score
  // 1000 - 19 = 981.
  EXPECT_STREQ(service->entries()[0].name, "NNNNNNNNNNNNNNN");
  EXPECT_STREQ(service->entries()[19].name, "PLAYER20");
  EXPECT_EQ(service->entries()[19].score, 981);
  EXPECT_EQ(service->playerPosition(), 57);
  EXPECT_STREQ(service->noticeLine2(), "Welcome 2");

  const std::string request = server.lastRequest();
  // rfind with start 0 returns 0 only when the request begins with this prefix.
  EXPECT_EQ(request.rfind("POST /backend/backend.php HTTP/1.1\r\nHost: 127.0.0.1\r\n", 0), 0u);
  EXPECT_NE(request.find("\r\nContent-Length: 113\r\n\r\ndata=d4f7f5b6"), std::string::npos);
  // The request must end exactly at the announced body: head end + 4 + 113, with nothing after it.
  EXPECT_EQ(request.size(), request.find("\r\n\r\n") + 4 + 113);
}

TEST(OnlineExchange, NoReplyWithinTheWaitTimesOut) {
  CraftedReplyServer server;
  server.setSilent();
  // The server never answers, so only the 150 ms reply wait can end this exchange.
  auto service = serviceFor(server.port(), 150);
  service->submitScoreAndFetchList(kExampleGame);
  EXPECT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_EQ(service->errorCode(), 1);
  EXPECT_STREQ(service->errorMessage(), "Server connection timeout.");
}

TEST(OnlineExchange, NoServerListeningIsANetworkFailure) {
  int port;
  { port = CraftedReplyServer().port(); }  // a port that was free a moment ago, now closed
  auto service = serviceFor(port);
  service->submitScoreAndFetchList(kExampleGame);
  EXPECT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_EQ(service->errorCode(), 1);
  EXPECT_STREQ(service->errorMessage(), "Network failure.");

  // Names under ".invalid" are reserved and never resolve, so this fails at lookup rather than at
  // connect.
  auto unresolvable = NetOnlineScores::create(ServerEndpoint{"no-such-host.invalid", 80, 1000});
  unresolvable->submitScoreAndFetchList(kExampleGame);
  EXPECT_EQ(waitForWorker(*unresolvable), RequestState::Failed);
  EXPECT_STREQ(unresolvable->errorMessage(), "Network failure.");
}

TEST(OnlineExchange, ThreadThatCannotStartFailsAtOnceAndKeepsEarlierRows) {
  CraftedReplyServer server;
  server.setReply(ReplyBytes::valid(4, 2));
  auto service = serviceFor(server.port());
  service->submitScoreAndFetchList(kExampleGame);
  ASSERT_EQ(waitForWorker(*service), RequestState::Done);

  // The replaced starter reports failure. The test expects submit to fail at once, with no wait
  // and no second request to the server, while the 4 rows and position 2 from the first exchange
  // remain.
  service->setThreadStarterForTesting([](std::function<void()>) { return false; });
  service->submitScoreAndFetchList(kExampleGame);
  EXPECT_EQ(service->state(), RequestState::Failed);
  EXPECT_EQ(service->errorCode(), 1);
  EXPECT_STREQ(service->errorMessage(), "Unable to create network comm thread.");
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(service->entries().size(), 4u);
  EXPECT_EQ(service->playerPosition(), 2);
}

TEST(OnlineExchange, PositionReads999UntilTheFirstSuccess) {
  CraftedReplyServer server;
  auto service = serviceFor(server.port());
  // The position reads 999 before any exchange has succeeded.
  EXPECT_EQ(service->playerPosition(), 999);
  // A count of -2 is a refusal; a failed exchange must leave the position at 999.
  server.setReply(ReplyBytes::valid(-2));
  service->submitScoreAndFetchList(kExampleGame);
  ASSERT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_EQ(service->playerPosition(), 999);
  server.setReply(ReplyBytes::valid(6, 4));
  service->submitScoreAndFetchList(kExampleGame);
  ASSERT_EQ(waitForWorker(*service), RequestState::Done);
  EXPECT_EQ(service->entryCount(), 6);
  EXPECT_EQ(service->playerPosition(), 4);
}

TEST(OnlineExchange, SubmissionWhileBusyIsRefusedAndTheRunningExchangeGoesOn) {
  CraftedReplyServer server;
  server.setSilent();
  auto service = serviceFor(server.port(), 300);
  service->submitScoreAndFetchList(kExampleGame);
  // The state is Busy as soon as submit returns, before the worker has done anything.
  ASSERT_EQ(service->state(), RequestState::Busy);
  service->submitScoreAndFetchList(ScoreSubmission{2, 3, 10, "SECOND"});
  // Neither the second submission nor the reset may touch the running exchange. The 113-byte body
  // seen later is the first submission's, and the server sees one request.
  service->resetRequest();
  EXPECT_EQ(service->state(), RequestState::Busy);
  EXPECT_EQ(waitForWorker(*service), RequestState::Failed);
  EXPECT_STREQ(service->errorMessage(), "Server connection timeout.");
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_NE(server.lastRequest().find("Content-Length: 113\r\n"), std::string::npos);
}

TEST(OnlineExchange, ServiceDroppedWhileBusyLivesUntilItsWorkerEnds) {
  CraftedReplyServer server;
  server.setSilent();
  auto service = serviceFor(server.port(), 200);
  // The weak_ptr watches the service's lifetime without keeping it alive.
  std::weak_ptr<NetOnlineScores> watch = service;
  service->submitScoreAndFetchList(kExampleGame);
  service.reset();  // what the shell does at exit
  // The test expects the running worker to keep the service alive after the last outside owner is
  // dropped, and to release it once the 200 ms wait ends.
  EXPECT_FALSE(watch.expired());
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!watch.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
