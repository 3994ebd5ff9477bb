// Score server programs sharing one real Redis: positions under concurrent load across two
// instances, and Redis going away and coming back in the middle of it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "online/net_online_scores.h"
#include "online/socket_exchange.h"
#include "redis_fixture.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A row as the Redis store keeps it in a list's member: the score inverted in 8 hex digits,
// the global sequence number in 16, the level in 3, then the name.
struct StoredRow {
  uint32_t score;
  uint64_t sequence;
  std::string name;
};

std::vector<StoredRow> storedRows(const RedisProcess& redis, int mode) {
  std::vector<StoredRow> rows;
  for (const std::string& member :
       redis.listCommand("ZRANGE tessellix:list:" + std::to_string(mode) + " 0 -1")) {
    EXPECT_GE(member.size(), 28u) << member;
    if (member.size() < 28) continue;
    rows.push_back(
        {0xFFFFFFFFu - static_cast<uint32_t>(std::stoul(member.substr(0, 8), nullptr, 16)),
         std::stoull(member.substr(8, 16), nullptr, 16), member.substr(27)});
  }
  return rows;
}

std::vector<std::string> instanceOptions(const RedisProcess& redis) {
  return {"--store", redis.url(), "--submissions-per-minute", "0", "--quiet"};
}

struct Sent {
  int mode;
  uint32_t score;
  int32_t position;
};

class RedisInstancesTest : public TempFolderTest {};

TEST_F(RedisInstancesTest, TwoInstancesRankTenThousandSubmissionsAsOneList) {
  RedisProcess redis;
  RunningServer first(dbPath(), instanceOptions(redis));
  RunningServer second(dbPath(), instanceOptions(redis));
  ASSERT_GT(first.port(), 0);
  ASSERT_GT(second.port(), 0);

  constexpr int kClients = 8;
  constexpr int kEach = 1250;
  std::mutex sentMutex;
  std::map<std::string, Sent> sent;  // by name
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      std::mt19937 random(static_cast<unsigned>(c) + 11);
      const int port = c % 2 == 0 ? first.port() : second.port();
      auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", port, 10000});
      for (int i = 0; i < kEach; ++i) {
        // Few distinct scores, so that ties are everywhere.
        const std::string name = "C" + std::to_string(c) + "N" + std::to_string(i);
        const int mode = 1 + static_cast<int>(random() % 3);
        const uint32_t score = random() % 300;
        service->submitScoreAndFetchList(ScoreSubmission{mode, 2, score, name});
        while (service->state() == RequestState::Busy) std::this_thread::sleep_for(100us);
        ASSERT_EQ(service->state(), RequestState::Done) << service->errorMessage();
        std::lock_guard<std::mutex> lock(sentMutex);
        sent[name] = Sent{mode, score, service->playerPosition()};
      }
    });
  }
  for (auto& client : clients) client.join();
  ASSERT_EQ(sent.size(), static_cast<size_t>(kClients * kEach));

  // Each answer is 1 + the rows stored before it (by the global sequence) that rank above it:
  // a higher score, or an equal one stored earlier.
  size_t checked = 0;
  for (int mode = 1; mode <= 3; ++mode) {
    const std::vector<StoredRow> rows = storedRows(redis, mode);
    for (const StoredRow& row : rows) {
      const auto it = sent.find(row.name);
      ASSERT_NE(it, sent.end()) << row.name;
      long above = 0;
      for (const StoredRow& other : rows) {
        if (other.sequence < row.sequence && other.score >= row.score) ++above;
      }
      ASSERT_EQ(it->second.position, 1 + above) << row.name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, sent.size());

  // Both instances show the same lists.
  std::vector<uint8_t> one(65536), two(65536);
  for (const char* mode : {"1", "2", "3"}) {
    const std::string request = std::string("GET /scores.php?gid=tsx&d=") + mode +
                                " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";
    const int n1 = exchangeWithServer("127.0.0.1", first.port(), request, one.data(), 65536, 5000);
    const int n2 = exchangeWithServer("127.0.0.1", second.port(), request, two.data(), 65536, 5000);
    const std::string page1(reinterpret_cast<char*>(one.data()), static_cast<size_t>(n1));
    const std::string page2(reinterpret_cast<char*>(two.data()), static_cast<size_t>(n2));
    const auto body = [](const std::string& page) { return page.substr(page.find("\r\n\r\n")); };
    EXPECT_EQ(body(page1), body(page2)) << mode;
    EXPECT_NE(page1.find("<td class=\"number\">20</td>"), std::string::npos) << mode;
  }
}

TEST_F(RedisInstancesTest, RedisStoppedMidLoadGets503AndEveryAcknowledgedScoreSurvives) {
  RedisProcess redis;
  RunningServer server(dbPath(), instanceOptions(redis));
  ASSERT_GT(server.port(), 0);

  std::atomic<bool> loading{true};
  std::mutex resultsMutex;
  std::vector<std::string> acknowledged;
  long refused = 0;
  std::vector<std::string> other;
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});
      std::vector<uint8_t> reply(32768);
      for (int i = 0; loading; ++i) {
        const std::string name = "C" + std::to_string(c) + "N" + std::to_string(i);
        service->resetRequest();
        service->addTextField("gid", "tessellix");
        service->addNumberField("dif", 1);
        service->addNumberField("lvl", 2);
        service->addTextField("arg", name.c_str());
        service->addNumberField("int", static_cast<uint32_t>(i));
        int n = 0;
        try {
          n = exchangeWithServer("127.0.0.1", server.port(), service->buildRequestText(),
                                 reply.data(), static_cast<int>(reply.size()), 10000);
        } catch (const std::exception&) {
        }
        const std::string status(reinterpret_cast<char*>(reply.data()),
                                 static_cast<size_t>(std::min(n, 12)));
        std::lock_guard<std::mutex> lock(resultsMutex);
        if (status == "HTTP/1.1 200") {
          acknowledged.push_back(name);
        } else if (status == "HTTP/1.1 503") {
          ++refused;
        } else {
          other.push_back(status);
        }
      }
    });
  }
  const auto countAcknowledged = [&] {
    std::lock_guard<std::mutex> lock(resultsMutex);
    return acknowledged.size();
  };
  std::this_thread::sleep_for(700ms);
  redis.stop();
  const size_t atStop = countAcknowledged();
  std::this_thread::sleep_for(700ms);
  const size_t whileStopped = countAcknowledged();
  ASSERT_TRUE(redis.start());  // from its append-only file, same port
  std::this_thread::sleep_for(700ms);
  loading = false;
  for (auto& client : clients) client.join();

  EXPECT_GT(atStop, 50u);
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(other.empty()) << other.size() << " answers like " << other.front();
  EXPECT_GT(acknowledged.size(), whileStopped + 50);  // served again without a restart
  // Nothing was acknowledged while Redis was down but the few exchanges then in flight.
  EXPECT_LE(whileStopped, atStop + 4);

  // Every acknowledged score is there, whole; nothing else but what was in flight at the stop.
  std::map<std::string, int> stored;
  for (const StoredRow& row : storedRows(redis, 1)) ++stored[row.name];
  for (const std::string& name : acknowledged) EXPECT_EQ(stored[name], 1) << name;
  EXPECT_LE(stored.size(), acknowledged.size() + 8);
  std::printf("[ figures  ] acknowledged %zu, refused with 503 %ld while Redis was down\n",
              acknowledged.size(), refused);
}

}  // namespace
