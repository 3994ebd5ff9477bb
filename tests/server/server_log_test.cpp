// What reaches the operator's log: client bytes escaped, floods summarised; and the Redis
// credentials file.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "server/redis_credentials.h"
#include "server/server_log.h"

namespace {

using namespace std::chrono_literals;

TEST(LogEscape, EveryByteOutsidePrintableAsciiBecomesHex) {
  const struct {
    std::string raw;
    std::string logged;
  } cases[] = {
      {"/scores.php", "/scores.php"},
      {"/a b~", "/a b~"},
      {"/x\ny", "/x\\x0ay"},  // a forged second line
      {"/\r\n2026 fake", "/\\x0d\\x0a2026 fake"},
      {"/\x1b[2J", "/\\x1b[2J"},  // a terminal escape
      {"/\x7f", "/\\x7f"},
      {"/caf\xc3\xa9", "/caf\\xc3\\xa9"},  // non-ASCII, byte by byte
      {"/\\x0a", "/\\x5cx0a"},             // a literal backslash cannot pose as one
      {std::string("/a\0b", 4), "/a\\x00b"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapeForLog(c.raw), c.logged) << c.logged;
}

TEST(LogLimiter, LetsABurstThroughThenCountsWhatItHeldBack) {
  LogLimiter limiter(5.0);
  const auto start = LogLimiter::Clock::now();
  uint64_t dropped = 99;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(limiter.admit(&dropped, start)) << i;
  EXPECT_EQ(dropped, 0u);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(limiter.admit(&dropped, start + 10ms));
  // A fifth of a second later one line's worth has come back, and it tells of the seven.
  EXPECT_TRUE(limiter.admit(&dropped, start + 210ms));
  EXPECT_EQ(dropped, 7u);
  EXPECT_FALSE(limiter.admit(&dropped, start + 220ms));
  // A long quiet spell refills no more than the burst.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.admit(&dropped, start + 60s)) << i;
  EXPECT_FALSE(limiter.admit(&dropped, start + 60s));
}

TEST(RedisCredentials, UserAndPasswordOrPasswordAlone) {
  const auto both = parseRedisCredentials("tessellix\ns3 cret \n");
  EXPECT_EQ(both.user, "tessellix");
  EXPECT_EQ(both.password, "s3 cret ");  // spaces are the password's own
  const auto crlf = parseRedisCredentials("tessellix\r\npw\r\n");
  EXPECT_EQ(crlf.user, "tessellix");
  EXPECT_EQ(crlf.password, "pw");
  const auto alone = parseRedisCredentials("only-password");
  EXPECT_EQ(alone.user, "");
  EXPECT_EQ(alone.password, "only-password");
  for (const char* bad : {"", "\n\n", "user\n\npw", "a\nb\nc\n"}) {
    EXPECT_THROW(parseRedisCredentials(bad), std::runtime_error) << bad;
  }
  EXPECT_THROW(readRedisCredentials("/nonexistent/tessellix-credentials"), std::runtime_error);
}

}  // namespace
