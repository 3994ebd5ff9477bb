// The server in-process over SQLite when things go wrong underneath it: every acknowledged score
// synced to the disk before its answer, a database that cannot be written, a handler that throws.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "captured_stderr.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "server/store_health.h"
#include "server_fixture.h"
#include "tests/server/served_store.h"
#include "sync_log_vfs.h"

namespace {

using namespace std::chrono_literals;

std::string bodyFor(const std::string& name, uint32_t score, int mode = 1) {
  const std::string plain = "gid=tessellix&dif=" + std::to_string(mode) + "&lvl=4&arg=" + name +
                            "&int=" + std::to_string(score);
  return "data=" + encipherPayload(plain, protocol::kPayloadKey);
}

// A store whose lists of mode 2 fail with an exception no handler expects: a fault of ours.
class FaultyStore : public SqliteScoreStore {
 public:
  using SqliteScoreStore::SqliteScoreStore;
  std::vector<ListedScore> top(int mode) override {
    if (mode == 2) throw std::logic_error("fault planted by the test");
    return SqliteScoreStore::top(mode);
  }
};

// The server over a store of the test's choosing, on a free port.
class SickStoreTest : public TempFolderTest {
 protected:
  void serve(ScoreStore& store) {
    VerificationSettings checks;
    checks.allowUnverified = true;  // the scores here are sent without game records
    server_ = std::make_unique<ServedStore>(store, checks);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    server_.reset();
    TempFolderTest::TearDown();
  }
  httplib::Client client() {
    httplib::Client c("127.0.0.1", port_);
    c.set_connection_timeout(5);
    c.set_read_timeout(5);
    return c;
  }
  httplib::Result post(httplib::Client& c, const std::string& name, uint32_t score) {
    return c.Post("/backend/backend.php", bodyFor(name, score), "text/plain");
  }

  std::unique_ptr<ServedStore> server_;
  int port_ = 0;
};

TEST_F(SickStoreTest, EveryAcknowledgedScoreIsSyncedBeforeItsAnswer) {
  SyncLogVfs disk;
  SqliteScoreStore store(dbPath());
  serve(store);
  auto c = client();
  for (int i = 0; i < 20; ++i) {
    const long writesBefore = disk.logWrites();
    const long syncsBefore = disk.logSyncs();
    const auto reply = post(c, "P" + std::to_string(i), static_cast<uint32_t>(100 + i));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    // The row went into the write-ahead log, and the log was synced after it, before the
    // answer left the server.
    EXPECT_GT(disk.logWrites(), writesBefore) << i;
    EXPECT_GT(disk.logSyncs(), syncsBefore) << i;
    EXPECT_EQ(disk.unsyncedLogWrites(), 0) << i;
  }
  server_.reset();
  EXPECT_EQ(store.count(1), 20);
}

TEST_F(SickStoreTest, ADatabaseThatCannotBeWrittenIsDownUntilItCanAgain) {
  SyncLogVfs disk;
  SqliteScoreStore sqlite(dbPath());
  GuardedStore store(sqlite, 50ms);
  CapturedStderr log((folder_ / "stderr.txt").string());
  serve(store);
  auto c = client();
  ASSERT_EQ(post(c, "BEFORE", 500)->status, 200);
  ASSERT_EQ(c.Get("/health")->status, 200);

  disk.failWrites(true);  // as a file system remounted read-only
  const auto health = c.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 503);
  const auto refused = post(c, "DURING", 600);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_TRUE(refused->has_header("Retry-After"));
  const auto page = c.Get("/scores.php?d=1");  // the last good copy
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("BEFORE"), std::string::npos);
  EXPECT_FALSE(store.up());
  // SQLite's own words for the failure reach the log.
  EXPECT_NE(log.text().find("disk I/O error"), std::string::npos) << log.text();

  disk.failWrites(false);
  for (int i = 0; i < 100 && !store.up(); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(store.up());
  EXPECT_EQ(c.Get("/health")->status, 200);
  EXPECT_EQ(post(c, "AFTER", 700)->status, 200);
  EXPECT_EQ(sqlite.count(1), 2);  // DURING was never stored
  EXPECT_NE(log.text().find("score store answers again"), std::string::npos);
}

TEST_F(SickStoreTest, AHandlerThatThrowsAnswers500AndTheNextRequestIsServed) {
  FaultyStore store(dbPath());
  CapturedStderr log((folder_ / "stderr.txt").string());
  serve(store);
  auto c = client();
  const auto failed = c.Get("/scores.php?d=2");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  for (const char* path : {"/scores.php?d=1", "/health", "/"}) {
    const auto next = c.Get(path);
    ASSERT_TRUE(next) << path;
    EXPECT_EQ(next->status, 200) << path;
  }
  EXPECT_NE(log.text().find("fault planted by the test"), std::string::npos);
}

}  // namespace
