// The score server's HTTP side, in-process on 127.0.0.1: good and bad requests, concurrency.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "server_fixture.h"
#include "tests/server/served_store.h"

namespace {

// Builds a form body the way the game client sends one: the fields are joined as a query string,
// enciphered with the protocol's payload key and placed under data=. The name is inserted
// unescaped, so tests write a space as +.
std::string bodyFor(const std::string& name, uint32_t score, int mode = 1) {
  const std::string plain = "gid=tessellix&dif=" + std::to_string(mode) + "&lvl=4&arg=" + name +
                            "&int=" + std::to_string(score);
  return "data=" + encipherPayload(plain, protocol::kPayloadKey);
}

// Reads four bytes at `at` as a little-endian signed 32-bit value: 01 00 00 00 gives 1 and FE FF
// FF FF gives -2. The caller must make sure four bytes exist there.
int32_t int32At(const std::string& data, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
  return static_cast<int32_t>(v);
}

// The reply data: the body less its first line and its closing CR LF (which must be there).
std::string dataOf(const std::string& body) {
  // For the body "OK\nXYZ\r\n", start is 2 and the data is 3 bytes from offset 3: size 8 minus
  // start 2, minus 3 for the newline and the closing CR LF.
  const size_t start = body.find('\n');
  if (start == std::string::npos || body.size() < start + 3 ||
      body.compare(body.size() - 2, 2, "\r\n") != 0) {
    return {};
  }
  return body.substr(start + 1, body.size() - start - 3);
}

// Each test gets a fresh SQLite file in its own temporary folder and an in-process server running
// on it.
class ScoreServerTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    store_ = std::make_unique<SqliteScoreStore>(dbPath());
    VerificationSettings checks;
    checks.allowUnverified = true;  // these tests send scores without game records
    server_ = std::make_unique<ServedStore>(*store_, checks);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    // The server is destroyed before the store it refers to, so no request thread can still be
    // using a destroyed store.
    server_.reset();
    store_.reset();
    TempFolderTest::TearDown();
  }

  // Each call makes a new client, and both timeouts are five seconds, so a hung server fails the
  // test instead of blocking it.
  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(5);
    return c;
  }

  std::unique_ptr<SqliteScoreStore> store_;
  std::unique_ptr<ServedStore> server_;
  int port_ = 0;
};

TEST_F(ScoreServerTest, ValidSubmissionIsStoredAndAnswered) {
  auto c = client();
  auto reply =
      c.Post("/backend/backend.php", bodyFor("ZED", 4242, 2), "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const std::string data = dataOf(reply->body);
  ASSERT_GE(data.size(), 14u);
  // The data opens with a fixed 32-bit word, followed by the row count, which here is the one
  // stored row.
  EXPECT_EQ(int32At(data, 0), 0x00010001);
  EXPECT_EQ(int32At(data, 4), 1);
  // A row starts with byte 1 and the name's length, 3 for ZED, followed by the name itself.
  EXPECT_EQ(data.substr(8, 5), std::string("\x01\x03ZED", 5));
  // The data ends with byte 99, after the rows.
  EXPECT_EQ(data.back(), 99);
  EXPECT_EQ(store_->count(2), 1);
}

// Every bad request gets its expected status and stores nothing, and a good submission afterwards
// still succeeds. The cases are non-hex and truncated ciphertext, a body without data=, deciphered
// fields the server rejects, a body five bytes over kMaxRequestBody, an unknown path, and GET.
TEST_F(ScoreServerTest, MalformedRequestsGetErrorsAndNothingIsStored) {
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    std::string body;
    int status;
  } cases[] = {
      {"bad hex", "POST", "/backend/backend.php", "data=zz", 400},
      {"odd length", "POST", "/backend/backend.php", bodyFor("BOB", 5).substr(0, 20), 400},
      {"not data=", "POST", "/backend/backend.php", "name=BOB&score=5", 400},
      {"wrong fields", "POST", "/backend/backend.php",
       "data=" + encipherPayload("gid=tessellix&dif=9", protocol::kPayloadKey), 400},
      {"oversized body", "POST", "/backend/backend.php",
       "data=" + std::string(kMaxRequestBody, 'a'), 413},
      {"another path", "POST", "/backend/other.php", bodyFor("BOB", 5), 404},
      {"another method", "GET", "/backend/backend.php", "", 405},
  };
  auto c = client();
  for (const Case& k : cases) {
    httplib::Result reply = std::string(k.method) == "GET"
                                ? c.Get(k.path)
                                : c.Post(k.path, k.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply) << k.what;
    EXPECT_EQ(reply->status, k.status) << k.what;
  }
  EXPECT_EQ(store_->count(1), 0);
  // Sent as text/plain, which shows that acceptance does not depend on the declared content type.
  auto after = client().Post("/backend/backend.php", bodyFor("BOB", 5), "text/plain");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(store_->count(1), 1);
}

// The + becomes a space, so the name reads as THE ADMIN and is refused; the server still answers
// 200 but puts -2 where the row count goes.
TEST_F(ScoreServerTest, RefusedNameGetsCountMinusTwoAndIsNotStored) {
  auto reply = client().Post("/backend/backend.php", bodyFor("THE+ADMIN", 5), "text/plain");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const std::string data = dataOf(reply->body);
  ASSERT_GE(data.size(), 8u);
  EXPECT_EQ(int32At(data, 4), -2);
  EXPECT_EQ(store_->count(1), 0);
}

TEST_F(ScoreServerTest, ConcurrentSubmissionsAreAllStoredAndRankedInStep) {
  constexpr int kThreads = 6;
  constexpr int kEach = 25;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto c = client();
      for (int i = 0; i < kEach; ++i) {
        // t * kEach + i runs from 0 to 149, so the scores are 1000 to 1149 with no ties between
        // threads.
        const uint32_t score = 1000 + static_cast<uint32_t>(t * kEach + i);
        auto reply =
            c.Post("/backend/backend.php", bodyFor("T" + std::to_string(t), score), "text/plain");
        if (reply && reply->status == 200) ++answered;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answered, kThreads * kEach);
  EXPECT_EQ(store_->count(1), kThreads * kEach);

  // A last, lowest score lands behind every one of them.
  auto reply = client().Post("/backend/backend.php", bodyFor("LAST", 0), "text/plain");
  ASSERT_TRUE(reply);
  const std::string data = dataOf(reply->body);
  ASSERT_GT(data.size(), 8u);
  // Only the top 20 rows come back, even though 151 are stored.
  ASSERT_EQ(int32At(data, 4), 20);
  size_t at = 8;
  // Skips each row: its first byte, the length byte, that many name bytes, then six more bytes.
  for (int row = 0; row < 20; ++row) at += 2 + static_cast<unsigned char>(data[at + 1]) + 6;
  // After the rows comes a part tagged 2, whose 32-bit value is the new score's position: 151,
  // behind all 150 earlier scores.
  ASSERT_EQ(data[at], 2);
  EXPECT_EQ(int32At(data, at + 1), kThreads * kEach + 1);
}

// A mode-2 submission is posted first so its list page has a row to check: + shown as a space,
// level 4 from bodyFor, and score 777. An unknown mode and a page without a query both give 404,
// and an empty contains string matches any body.
TEST_F(ScoreServerTest, ServesTheGamesWebPages) {
  ASSERT_TRUE(client().Post("/backend/backend.php", bodyFor("WEB+PLAYER", 777, 2), "text/plain"));
  struct Case {
    std::string path;
    int status;
    const char* contains;
  } cases[] = {
      {"/", 200, "/scores.php?gid=tsx&amp;d=1"},
      {"/games/tessellix", 200, "Tessellix"},
      {"/scores.php?gid=tsx&d=2", 200,
       "<td class=\"name\">WEB PLAYER</td><td class=\"number\">4</td><td "
       "class=\"number\">777</td>"},
      {"/scores.php?gid=tsx&d=1", 200, "Last Purge: "},
      {"/scores.php?gid=tsx&d=4", 404, ""},
      {"/scores.php", 404, ""},
  };
  auto c = client();
  for (const Case& k : cases) {
    auto reply = c.Get(k.path);
    ASSERT_TRUE(reply) << k.path;
    EXPECT_EQ(reply->status, k.status) << k.path;
    EXPECT_NE(reply->body.find(k.contains), std::string::npos) << k.path;
  }
}

}  // namespace
