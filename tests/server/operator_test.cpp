// The server program as its operator sees it: the log, the metrics page, and Redis stalling,
// answering with errors or asking for credentials.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "captured_stderr.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "redis_fixture.h"
#include "running_server.h"
#include "server_fixture.h"
#include "tests/support/loopback_port.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Under a sanitizer everything runs several times slower: the time bounds are checked in the
// normal build only, the statuses in every build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

// The level is fixed at 4. The name is put in as given, so "THE+ADMIN" reaches the server with its
// plus sign.
std::string bodyFor(const std::string& name, uint32_t score, int mode = 1) {
  const std::string plain = "gid=tessellix&dif=" + std::to_string(mode) + "&lvl=4&arg=" + name +
                            "&int=" + std::to_string(score);
  return "data=" + encipherPayload(plain, protocol::kPayloadKey);
}

// With the 5 s timeouts, a server that stalls gives a failed result (-1) instead of hanging the
// test.
httplib::Client clientOf(int port) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(5);
  c.set_read_timeout(5);
  return c;
}

int statusOf(const httplib::Result& reply) {
  return reply ? reply->status : -1;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class OperatorTest : public TempFolderTest {
 protected:
  std::string logPath() const { return (folder_ / "stderr.txt").string(); }
};

// The path carries an encoded line break followed by text laid out like a log line, a terminal
// escape and UTF-8 bytes. All of it must appear on one log line, with each such byte written as
// \xNN.
TEST_F(OperatorTest, APathWithLineBreaksAndEscapesGivesOneEscapedLogLine) {
  CapturedStderr log(logPath());
  RunningServer server(dbPath());
  ASSERT_GT(server.port(), 0);
  auto c = clientOf(server.port());
  ASSERT_EQ(statusOf(c.Get("/x%0a2026-01-01T00:00:00Z%20127.0.0.1%20GET%20/forged%1b[2J%c3%a9")),
            404);
  ASSERT_EQ(statusOf(c.Get("/health")), 200);
  const std::string text = log.text();
  std::vector<std::string> lines;
  // The log is split at line breaks, and any trailing text without one is left out.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 2u) << text;
  EXPECT_NE(lines[0].find(" GET /x\\x0a2026-01-01T00:00:00Z 127.0.0.1 GET /forged\\x1b[2J"
                          "\\xc3\\xa9 404 "),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(" GET /health 200 "), std::string::npos) << lines[1];
  // No raw escape byte may reach the log at all.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// The limit is 3 submissions a minute per address. The order below gives exactly two 200s, one
// 400, two 429s and one 405, and the metrics must count each.
TEST_F(OperatorTest, MetricsCountAMixedLoadAndPassPromtool) {
  const int metricsPort = freeLoopbackPort();
  RunningServer server(dbPath(), {"--quiet", "--submissions-per-minute", "3", "--metrics-address",
                                  "127.0.0.1:" + std::to_string(metricsPort)});
  ASSERT_GT(server.port(), 0);
  auto c = clientOf(server.port());
  // Every submission counts against the address's three a minute, refused ones too.
  EXPECT_EQ(statusOf(c.Post("/backend/backend.php", "data=broken", "text/plain")), 400);
  // THE+ADMIN is answered 200 but counted as refused for its name, so only ANNA's first score is
  // stored.
  EXPECT_EQ(statusOf(c.Post("/backend/backend.php", bodyFor("THE+ADMIN", 5), "text/plain")), 200);
  EXPECT_EQ(statusOf(c.Post("/backend/backend.php", bodyFor("ANNA", 50), "text/plain")), 200);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(statusOf(c.Post("/backend/backend.php", bodyFor("ANNA", 60), "text/plain")), 429);
  }
  EXPECT_EQ(statusOf(c.Get("/backend/backend.php")), 405);
  for (const char* path : {"/", "/", "/scores.php?d=1", "/health"}) {
    EXPECT_EQ(statusOf(c.Get(path)), 200) << path;
  }
  EXPECT_EQ(statusOf(c.Get("/no/such/page")), 404);
  EXPECT_EQ(statusOf(c.Get("/another%0apage")), 404);

  auto m = clientOf(metricsPort);
  const auto page = m.Get("/metrics");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  const std::string& text = page->body;
  // The duration count of 12 adds up the answers on the server's port: 6 for submissions including
  // the 405, 4 pages and 2 not-found paths. Requests to the metrics port are not counted.
  for (const char* line : {
           "tessellix_http_requests_total{route=\"submit\",status=\"200\"} 2\n",
           "tessellix_http_requests_total{route=\"submit\",status=\"400\"} 1\n",
           "tessellix_http_requests_total{route=\"submit\",status=\"405\"} 1\n",
           "tessellix_http_requests_total{route=\"submit\",status=\"429\"} 2\n",
           "tessellix_http_requests_total{route=\"home\",status=\"200\"} 2\n",
           "tessellix_http_requests_total{route=\"scores\",status=\"200\"} 1\n",
           "tessellix_http_requests_total{route=\"health\",status=\"200\"} 1\n",
           "tessellix_http_requests_total{route=\"other\",status=\"404\"} 2\n",
           "tessellix_submissions_total{outcome=\"accepted\",reason=\"stored\"} 1\n",
           "tessellix_submissions_total{outcome=\"rate_limited\",reason=\"address\"} 2\n",
           "tessellix_submissions_total{outcome=\"refused\",reason=\"malformed\"} 1\n",
           "tessellix_submissions_total{outcome=\"refused\",reason=\"name\"} 1\n",
           "tessellix_http_request_duration_seconds_count 12\n",
           "tessellix_http_request_duration_seconds_bucket{le=\"+Inf\"} 12\n",
           "tessellix_store_errors_total 0\n",
           "tessellix_store_up 1\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  EXPECT_NE(text.find("tessellix_open_connections "), std::string::npos);
  // The metrics listener answers no path but /metrics.
  EXPECT_EQ(statusOf(m.Get("/other")), 404);

  const std::string file = (folder_ / "metrics.txt").string();
  std::ofstream(file, std::ios::binary) << text;
  // promtool is run from PATH to check the exposition format. On failure, its output is shown.
  const std::string check = "promtool check metrics < " + file + " > " + file + ".out 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << std::ifstream(file + ".out").rdbuf();
}

TEST_F(OperatorTest, HelpListsTheStoreAndOutputOptions) {
  const std::string command = std::string(TX_SCORED_PROGRAM) + " --help";
  FILE* help = ::popen(command.c_str(), "r");
  ASSERT_NE(help, nullptr);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, help) != nullptr) text += buffer;
  // --help must exit with status 0, not only print the text.
  EXPECT_EQ(::pclose(help), 0);
  for (const char* option : {"--port N", "--store sqlite:FILE", "--store redis://HOST:PORT",
                             "--db FILE", "--redis-credentials FILE", "--host ADDRESS",
                             "--metrics-address HOST:PORT", "--quiet", "--help"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST_F(OperatorTest, TheListNoticeCountsOneScoreInTheSingular) {
  RunningServer server(dbPath(), {"--quiet"});
  ASSERT_GT(server.port(), 0);
  auto c = clientOf(server.port());
  // One score must read "1 score", and the second "2 scores".
  const struct {
    const char* name;
    const char* notice;
  } cases[] = {
      {"ANNA", "1 score in this mode since the last purge."},
      {"BERT", "2 scores in this mode since the last purge."},
  };
  for (const auto& k : cases) {
    const auto reply = c.Post("/backend/backend.php", bodyFor(k.name, 10), "text/plain");
    ASSERT_EQ(statusOf(reply), 200) << k.name;
    EXPECT_NE(reply->body.find(k.notice), std::string::npos) << k.notice;
  }
}

pid_t redisPid(const RedisProcess& redis) {
  const std::string info = redis.command("INFO server");
  const size_t at = info.find("process_id:");
  // "process_id:" has 11 characters, so the number is read from just past them. -1 means the field
  // was not found.
  return at == std::string::npos ? -1 : static_cast<pid_t>(std::atol(info.c_str() + at + 11));
}

// Stops a process with SIGSTOP and always lets it go on again.
class Stalled {
 public:
  // Sending SIGSTOP freezes Redis without closing its sockets, so the server's calls hang rather
  // than fail.
  explicit Stalled(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
  ~Stalled() { resume(); }
  // After the first call pid_ is -1, so an explicit resume followed by the destructor sends only
  // one SIGCONT.
  void resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

struct Answer {
  std::string name;
  int status;
  Clock::time_point sent;
  Clock::time_point answered;
};

// Stops and joins the load's client threads on every way out of a test.
struct JoinedLoad {
  std::atomic<bool>& loading;
  std::vector<std::thread>& clients;
  ~JoinedLoad() {
    loading = false;
    for (auto& client : clients) {
      if (client.joinable()) client.join();
    }
  }
};

TEST_F(OperatorTest, AStalledRedisIsRefusedAtOnceAndTheServerComesBackByItself) {
  RedisProcess redis;
  const pid_t pid = redisPid(redis);
  ASSERT_GT(pid, 0);
  const int metricsPort = freeLoopbackPort();
  RunningServer server(dbPath(),
                       {"--store", redis.url(), "--quiet", "--submissions-per-minute", "0",
                        "--metrics-address", "127.0.0.1:" + std::to_string(metricsPort)});
  ASSERT_GT(server.port(), 0);
  ASSERT_EQ(statusOf(clientOf(server.port()).Get("/scores.php?d=1")), 200);

  std::atomic<bool> loading{true};
  std::mutex answersMutex;
  std::vector<Answer> answers;
  std::vector<std::thread> clients;
  const JoinedLoad joined{loading, clients};
  for (int t = 0; t < 3; ++t) {
    // Each thread keeps posting submissions with names unique to it (T0N0, T0N1, …) and records
    // each answer's status and timing under the mutex.
    clients.emplace_back([&, t] {
      auto c = clientOf(server.port());
      for (int i = 0; loading; ++i) {
        const std::string name = "T" + std::to_string(t) + "N" + std::to_string(i);
        const Clock::time_point sent = Clock::now();
        const int status = statusOf(
            c.Post("/backend/backend.php", bodyFor(name, static_cast<uint32_t>(i)), "text/plain"));
        std::lock_guard<std::mutex> lock(answersMutex);
        answers.push_back({name, status, sent, Clock::now()});
      }
    });
  }
  const auto firstRefusal = [&]() -> std::optional<Clock::time_point> {
    std::lock_guard<std::mutex> lock(answersMutex);
    for (const Answer& a : answers) {
      if (a.status == 503) return a.answered;
    }
    return std::nullopt;
  };

  // The load first runs for 400 ms against a working Redis, so acknowledged scores exist before
  // the stall.
  std::this_thread::sleep_for(400ms);
  std::optional<Clock::time_point> refusedAt;
  std::vector<double> pageSeconds;
  std::vector<int> pageStatuses;
  Clock::time_point resumedAt;
  {
    Stalled stalled(pid);
    // The loop polls for the first 503 for at most 300 × 10 ms = 3 s.
    for (int i = 0; i < 300 && !(refusedAt = firstRefusal()); ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(refusedAt.has_value());
    // The calls already waiting on Redis run out their time (1 s); from then on nothing waits.
    std::this_thread::sleep_for(1200ms);
    auto c = clientOf(server.port());
    for (int i = 0; i < 10; ++i) {
      // Each round expects scores 200, health 503 and home 200, as set out in expected below.
      for (const char* path : {"/scores.php?d=1", "/health", "/"}) {
        const Clock::time_point sent = Clock::now();
        pageStatuses.push_back(statusOf(c.Get(path)));
        pageSeconds.push_back(secondsSince(sent));
      }
    }
    const auto metrics = clientOf(metricsPort).Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_NE(metrics->body.find("tessellix_store_up 0\n"), std::string::npos);
    // The resume time is taken just before the block ends and Stalled's destructor sends SIGCONT.
    resumedAt = Clock::now();
  }  // SIGCONT

  // Served again by itself.
  bool servedAgain = false;
  // This waits up to 10 s for the latest answer to be a 200 sent after the resume. answers cannot
  // be empty here, since a refusal was found in it.
  while (!servedAgain && secondsSince(resumedAt) < 10) {
    std::this_thread::sleep_for(50ms);
    std::lock_guard<std::mutex> lock(answersMutex);
    servedAgain = answers.back().status == 200 && answers.back().sent > resumedAt;
  }
  std::this_thread::sleep_for(200ms);
  // The threads are stopped and joined here so that answers no longer changes while it is checked.
  // JoinedLoad later finds them not joinable.
  loading = false;
  for (auto& client : clients) client.join();
  EXPECT_TRUE(servedAgain);

  // Every submission sent after the first refusal and answered before Redis went on is
  // refused, and soon.
  size_t refusedQuickly = 0;
  double slowest = 0;
  for (const Answer& a : answers) {
    // Only answers sent at or after the first refusal and answered before the resume are judged.
    if (a.sent < *refusedAt || a.answered > resumedAt) continue;
    EXPECT_EQ(a.status, 503) << a.name;
    slowest = std::max(slowest, std::chrono::duration<double>(a.answered - a.sent).count());
    ++refusedQuickly;
  }
  EXPECT_GT(refusedQuickly, 10u);
  const std::vector<int> expected = [] {
    std::vector<int> statuses;
    for (int i = 0; i < 10; ++i) statuses.insert(statuses.end(), {200, 503, 200});
    return statuses;
  }();
  EXPECT_EQ(pageStatuses, expected);  // the list from its last good copy; health says down
  const double slowestPage = *std::max_element(pageSeconds.begin(), pageSeconds.end());
  // Both bounds apply in the normal build only: submissions under 1 s, pages under 0.1 s.
  if (kTimed) {
    EXPECT_LT(slowest, 1.0);
    EXPECT_LT(slowestPage, 0.1);
  }

  // Every acknowledged score is in Redis, once.
  std::map<std::string, int> stored;
  // Each member of the mode-1 sorted set is counted by what follows its first 27 characters, which
  // must be the submitted name. Every answer of 200 must then match exactly one member.
  for (const std::string& member : redis.listCommand("ZRANGE tessellix:list:1 0 -1")) {
    ++stored[member.substr(27)];
  }
  size_t acknowledged = 0;
  for (const Answer& a : answers) {
    if (a.status != 200) continue;
    EXPECT_EQ(stored[a.name], 1) << a.name;
    ++acknowledged;
  }
  EXPECT_GT(acknowledged, 20u);
  std::printf(
      "[ figures  ] while Redis was stopped: %zu submissions refused, the slowest in %.0f ms; "
      "pages and health at most %.1f ms\n",
      refusedQuickly, slowest * 1000, slowestPage * 1000);
}

// Each case starts a new Redis put into a state that answers with the given error. The server must
// answer 503 and log the error word, never show an empty list.
TEST_F(OperatorTest, RedisErrorRepliesAre503AndLoggedNeverAnEmptyList) {
  const struct {
    const char* setup;
    const char* logged;
  } cases[] = {
      {"CONFIG SET maxmemory 1", "OOM"},
      {"CONFIG SET requirepass only-the-operator-knows", "NOAUTH"},
      {"REPLICAOF 127.0.0.1 1", "READONLY"},
  };
  for (const auto& c : cases) {
    RedisProcess redis;
    ASSERT_EQ(redis.command(c.setup), "OK") << c.setup;
    // The capture is set up before the server starts, so it covers both its start and its
    // requests.
    CapturedStderr log(logPath());
    RunningServer server(dbPath(), {"--store", redis.url(), "--quiet"});
    ASSERT_GT(server.port(), 0);
    auto client = clientOf(server.port());
    const auto submitted = client.Post("/backend/backend.php", bodyFor("ANNA", 10), "text/plain");
    EXPECT_EQ(statusOf(submitted), 503) << c.setup;
    const auto page = client.Get("/scores.php?d=1");
    EXPECT_EQ(statusOf(page), 503) << c.setup;
    if (page) {
      EXPECT_EQ(page->body.find("No scores yet."), std::string::npos) << c.setup;
    }
    EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.setup << "\n" << log.text();
  }
}

// The ACL user may use only keys under tessellix: and the commands listed. With a password on the
// default user as well, the credentials file is the only way in.
TEST_F(OperatorTest, RedisWithAnAclUserWorksThroughTheCredentialsFile) {
  RedisProcess redis;
  // The ACL the README documents: the instance's own keys and the commands it runs, nothing more.
  ASSERT_EQ(
      redis.command("ACL SETUSER tessellix on >s3cret resetkeys ~tessellix:* resetchannels "
                    "-@all +ping +get +set +del +incr +expire +zadd +zrank +zcard +zrange +hset "
                    "+smembers +eval +evalsha +script|load"),
      "OK");
  ASSERT_EQ(redis.command("CONFIG SET requirepass only-the-operator-knows"), "OK");
  const std::string good = (folder_ / "credentials").string();
  // The credentials file holds the user name on its first line and the password on its second.
  std::ofstream(good) << "tessellix\ns3cret\n";
  {
    RunningServer server(dbPath(),
                         {"--store", redis.url(), "--redis-credentials", good, "--quiet"});
    ASSERT_GT(server.port(), 0);
    auto c = clientOf(server.port());
    EXPECT_EQ(statusOf(c.Post("/backend/backend.php", bodyFor("ANNA", 10), "text/plain")), 200);
    const auto page = c.Get("/scores.php?d=1");
    ASSERT_EQ(statusOf(page), 200);
    EXPECT_NE(page->body.find("ANNA"), std::string::npos);
    EXPECT_EQ(statusOf(c.Get("/health")), 200);
  }

  const std::string wrong = (folder_ / "wrong").string();
  // The wrong password must stop the server before it listens, with the refusal written to its
  // log.
  std::ofstream(wrong) << "tessellix\nguess\n";
  CapturedStderr log(logPath());
  RunningServer refused(dbPath(), {"--store", redis.url(), "--redis-credentials", wrong});
  EXPECT_EQ(refused.port(), 0);  // it never listened
  EXPECT_NE(log.text().find("Redis refused the credentials"), std::string::npos) << log.text();
}

}  // namespace
