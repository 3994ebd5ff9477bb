// Reading a received reply into the online list, without a network.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "online/net_online_scores.h"
#include "reply_bytes.h"

namespace {

// No test here reaches this endpoint: replies go in through acceptReplyForTesting, and the one
// test that submits stops the worker from starting.
std::shared_ptr<NetOnlineScores> offlineService() {
  return NetOnlineScores::create(ServerEndpoint{"127.0.0.1", 9, 10000});
}

void accept(NetOnlineScores& service, const std::string& bytes) {
  service.acceptReplyForTesting(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(ReplyParse, ValidReplyFillsRowsPositionAndTexts) {
  auto service = offlineService();
  EXPECT_EQ(service->playerPosition(), 999);
  EXPECT_EQ(service->entryCount(), 0);

  ReplyBytes r;
  // These four bytes equal int32(0x00010001), the word valid() opens the body with.
  r.text(ReplyBytes::head()).byte(0x01).byte(0x00).byte(0x01).byte(0x00).int32(2);
  // A negative extra, level 127 and a negative score check that signed single bytes and signed
  // 32-bit scores come back unchanged.
  r.row("ALICE", -7, 12, 2000000).row("BOB.", 3, 127, -5);
  r.byte(2).int32(57).byte(3).text("05-Dec-2026");
  // A length of 5 reads "Hello"; the following length 0 gives an empty second notice.
  r.byte(5).text("Hello").byte(0).byte(99).text("\r\n");
  accept(*service, r.str());

  ASSERT_EQ(service->state(), RequestState::Done) << service->errorMessage();
  ASSERT_EQ(service->entryCount(), 2);
  ASSERT_EQ(service->entries().size(), 2u);
  EXPECT_STREQ(service->entries()[0].name, "ALICE");
  EXPECT_EQ(service->entries()[0].extra, -7);
  EXPECT_EQ(service->entries()[0].level, 12);
  EXPECT_EQ(service->entries()[0].score, 2000000);
  EXPECT_STREQ(service->entries()[1].name, "BOB.");
  EXPECT_EQ(service->entries()[1].level, 127);
  EXPECT_EQ(service->entries()[1].score, -5);
  EXPECT_EQ(service->playerPosition(), 57);
  EXPECT_STREQ(service->purgeLine(), "List is purged weekly - Last Purge: 05-Dec-2026");
  EXPECT_STREQ(service->noticeLine1(), "Hello");
  EXPECT_STREQ(service->noticeLine2(), "");
}

// The line under the rows follows the last submission: a daily game's list names its day.
TEST(ReplyParse, ADailyGamesListNamesItsDayInsteadOfTheWeeklyPurge) {
  const struct {
    bool daily;
    const char* line;
  } cases[] = {
      {true, "Daily challenge of 13-Dec-2026"},
      {false, "List is purged weekly - Last Purge: 13-Dec-2026"},
      {true, "Daily challenge of 13-Dec-2026"},
  };
  auto service = offlineService();
  // With the worker refused, each submit fails at once without contacting anyone. The test still
  // expects the line under the rows to follow that submission's daily flag, and the repeated true
  // shows it tracks the latest submission.
  service->setThreadStarterForTesting([](std::function<void()>) { return false; });
  for (const auto& c : cases) {
    ScoreSubmission submission;
    submission.playerName = "ZOE";
    submission.daily = c.daily;
    service->submitScoreAndFetchList(submission);
    ReplyBytes r;
    r.text(ReplyBytes::head()).int32(0x00010001).int32(1);
    r.row("ZOE", 0, 3, 1234).byte(2).int32(1).byte(3).text("13-Dec-2026");
    r.byte(0).byte(0).byte(99).text("\r\n");
    accept(*service, r.str());
    ASSERT_EQ(service->state(), RequestState::Done) << service->errorMessage();
    EXPECT_STREQ(service->purgeLine(), c.line);
  }
}

TEST(ReplyParse, NegativeLengthReadsAnEmptyTextAndTakesNoBytes) {
  auto service = offlineService();
  ReplyBytes r;
  r.text(ReplyBytes::head()).int32(0x00010001).int32(1);
  // byte(-3) stores 0xFD; the test expects it read as a negative length, giving an empty name and
  // consuming no name bytes.
  r.byte(1).byte(-3).byte(0).byte(4).int32(77);  // name length -3: empty name
  // The -1 length gives an empty first notice; the next length 2 reads "ok".
  r.byte(2).int32(1).byte(3).text("01-Jan-2027").byte(-1).byte(2).text("ok").byte(99);
  r.text("\r\n");
  accept(*service, r.str());
  ASSERT_EQ(service->state(), RequestState::Done) << service->errorMessage();
  EXPECT_STREQ(service->entries()[0].name, "");
  EXPECT_EQ(service->entries()[0].score, 77);
  EXPECT_STREQ(service->noticeLine1(), "");
  EXPECT_STREQ(service->noticeLine2(), "ok");
}

TEST(ReplyParse, ReadsNeverPassTheReceivedLength) {
  // Every prefix of a valid reply fails cleanly, and the reply needs its two closing bytes.
  const std::string full = ReplyBytes::valid(3);
  auto service = offlineService();
  // Every length from 0 to one short of the full size must fail with code 1. The same service is
  // reused, so none of these failures may stop the full reply from succeeding afterwards.
  for (size_t length = 0; length < full.size(); ++length) {
    accept(*service, full.substr(0, length));
    ASSERT_EQ(service->state(), RequestState::Failed) << length;
    ASSERT_EQ(service->errorCode(), 1) << length;
  }
  accept(*service, full);
  EXPECT_EQ(service->state(), RequestState::Done);
}

TEST(ReplyParse, FailedReplyKeepsTheEarlierResults) {
  auto service = offlineService();
  accept(*service, ReplyBytes::valid(4, 2));
  ASSERT_EQ(service->state(), RequestState::Done);
  // Count 0 fails, and entryCount then reads 0, while the four rows and position 2 from the
  // earlier success stay.
  accept(*service, ReplyBytes::valid(0));
  EXPECT_EQ(service->state(), RequestState::Failed);
  EXPECT_EQ(service->entryCount(), 0);
  EXPECT_EQ(service->entries().size(), 4u);
  EXPECT_EQ(service->playerPosition(), 2);
}

}  // namespace
