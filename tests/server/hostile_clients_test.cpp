// The score server program against clients that do not play fair: slow senders and idle
// connections by the thousand, oversized and malformed requests, floods of submissions, long
// keep-alive connections. Real sockets on 127.0.0.1 and its neighbours 127.0.0.2 and up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "online/net_online_scores.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCP connection to the server from the loopback address `source`, blocking, with send and
// receive timeouts. -1 when it cannot be made.
int connectFrom(const std::string& source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends as much of `bytes` as the server takes, then reads until it closes the connection.
struct Outcome {
  std::string reply;
  bool closed = false;  // the server ended the connection (orderly or by reset)
};

Outcome exchange(int port, const std::string& bytes, const std::string& source = "127.0.0.1") {
  Outcome outcome;
  const int fd = connectFrom(source, port);
  if (fd < 0) return outcome;
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server stopped reading and closed
    sent += static_cast<size_t>(n);
  }
  char buffer[4096];
  while (true) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      outcome.reply.append(buffer, static_cast<size_t>(n));
      continue;
    }
    outcome.closed = n == 0 || errno == ECONNRESET;
    break;
  }
  ::close(fd);
  return outcome;
}

int statusOf(const std::string& reply) {
  return reply.size() > 12 && reply.compare(0, 5, "HTTP/") == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

std::string submissionRequest(const std::string& name, uint32_t score) {
  const std::string body = "data=" + encipherPayload("gid=tessellix&dif=1&lvl=3&arg=" + name +
                                                         "&int=" + std::to_string(score),
                                                     protocol::kPayloadKey);
  return "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The number of rows in a list reply: the second 32-bit word of the data, which follows the
// body's first line.
int rowCountOf(const std::string& reply) {
  const size_t body = reply.find("\r\n\r\n");
  if (body == std::string::npos) return -1;
  const size_t data = reply.find('\n', body + 4);
  if (data == std::string::npos || reply.size() < data + 9) return -1;
  int32_t count = 0;
  for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<uint8_t>(reply[data + 5 + i]);
  return count;
}

constexpr const char* kHomePageRequest =
    "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

// Under a sanitizer the server carries the checker's memory and threads as well.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Room for a thousand client sockets in this process.
void raiseOpenFileLimit() {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

class HostileClientsTest : public TempFolderTest {};

TEST_F(HostileClientsTest, AThousandSlowConnectionsNeitherStarveAPlayerNorOutliveTheirDeadline) {
  raiseOpenFileLimit();
  RunningServer server(dbPath(), {"--request-deadline", "3", "--threads", "2"});
  ASSERT_GT(server.port(), 0);

  // 1,000 connections from 100 addresses: half send a request line and then trickle a header
  // a byte a second, half send nothing at all.
  constexpr int kSlow = 1000;
  std::vector<int> slow;
  const Clock::time_point opened = Clock::now();
  for (int i = 0; i < kSlow; ++i) {
    const int fd = connectFrom("127.0.0." + std::to_string(2 + i % 100), server.port());
    ASSERT_GE(fd, 0) << "connection " << i;
    if (i % 2 == 0) {
      ASSERT_GT(::send(fd, "POST /backend/backend.php HTTP/1.1\r\nX-Slow: ", 44, MSG_NOSIGNAL), 0);
    }
    slow.push_back(fd);
  }
  std::atomic<bool> trickling{true};
  std::thread trickler([&] {
    while (trickling) {
      for (size_t i = 0; i < slow.size(); i += 2)
        ::send(slow[i], "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(1s);
    }
  });

  // A player's submission from another address, through the game's own service.
  auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", server.port(), 10000});
  const Clock::time_point asked = Clock::now();
  service->submitScoreAndFetchList(ScoreSubmission{1, 3, 4321, "PLAYER"});
  while (service->state() == RequestState::Busy && Clock::now() - asked < 15s) {
    std::this_thread::sleep_for(5ms);
  }
  const double answeredMs = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
  EXPECT_EQ(service->state(), RequestState::Done) << service->errorMessage();
  EXPECT_EQ(service->playerPosition(), 1);
  EXPECT_LT(answeredMs, 2000.0);

  // Each slow connection is closed by the server once its 3 seconds are up.
  std::vector<double> closedAfter(slow.size(), -1.0);
  size_t open = slow.size();
  while (open > 0 && Clock::now() - opened < 10s) {
    for (size_t i = 0; i < slow.size(); ++i) {
      if (closedAfter[i] >= 0) continue;
      char byte;
      const ssize_t n = ::recv(slow[i], &byte, 1, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        closedAfter[i] = std::chrono::duration<double>(Clock::now() - opened).count();
        --open;
      }
    }
    std::this_thread::sleep_for(20ms);
  }
  trickling = false;
  trickler.join();
  const long threads = server.status("Threads");
  const long peakKiB = server.status("VmHWM");
  for (int fd : slow) ::close(fd);

  EXPECT_EQ(open, 0u);
  const auto [first, last] = std::minmax_element(closedAfter.begin(), closedAfter.end());
  EXPECT_GE(*first, 2.5);  // not before the deadline
  EXPECT_LE(*last, 5.0);   // and soon after it
  if (!kSanitized) {
    // Two serving threads, two replay threads, the deadline watcher, the signal watcher, the
    // database's checkpoint thread, the store's health probe and the main thread.
    EXPECT_LE(threads, 9);
    EXPECT_LT(peakKiB, 64 * 1024);
  }
  std::printf(
      "[ figures  ] submission answered in %.1f ms with %d slow connections open; "
      "slow connections closed after %.2f..%.2f s; server threads %ld, peak resident "
      "%ld KiB\n",
      answeredMs, kSlow, *first, *last, threads, peakKiB);
}

TEST_F(HostileClientsTest, OversizedAndMalformedRequestsAreRefusedOrClosed) {
  RunningServer server(dbPath());
  ASSERT_GT(server.port(), 0);
  const std::string submission = submissionRequest("PLAYER", 10);
  std::string endlessChunks =
      "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n";
  while (endlessChunks.size() < 2'000'000)
    endlessChunks += "400\r\n" + std::string(1024, 'a') + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"1 MB of headers",
       "GET / HTTP/1.1\r\nHost: test\r\nX-Big: " + std::string(1'000'000, 'a') + "\r\n\r\n"},
      {"a chunked body that never ends", endlessChunks},
      {"a body longer than its Content-Length",
       "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\nContent-Length: 12\r\n\r\n"
       "data=0123456" +
           std::string(5000, 'z') + "\r\n\r\n"},
      {"a request line of 100 KB",
       "GET /" + std::string(100'000, 'a') + " HTTP/1.1\r\nHost: test\r\n\r\n"},
      {"a body announced at 1 GB",
       "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\nContent-Length: 1000000000\r\n\r\n"
       "data="},
  };
  for (const auto& c : cases) {
    const Clock::time_point start = Clock::now();
    const Outcome outcome = exchange(server.port(), c.bytes);
    EXPECT_TRUE(outcome.closed) << c.what;
    EXPECT_LT(Clock::now() - start, 8s) << c.what;
    const int status = statusOf(outcome.reply);
    if (status != 0) {
      EXPECT_GE(status, 400) << c.what;
      EXPECT_LT(status, 500) << c.what;
    }
    // The server goes on serving.
    EXPECT_EQ(statusOf(exchange(server.port(), kHomePageRequest).reply), 200) << c.what;
  }
  EXPECT_EQ(statusOf(exchange(server.port(), submission).reply), 200);
}

TEST_F(HostileClientsTest, AnAddressOverTheSubmissionLimitGets429WhileAnotherIsServed) {
  RunningServer server(dbPath(), {"--submissions-per-minute", "3"});
  ASSERT_GT(server.port(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(statusOf(exchange(server.port(), submissionRequest("FAST", 100 + i)).reply), 200);
  }
  const Outcome refused = exchange(server.port(), submissionRequest("FAST", 999));
  EXPECT_EQ(statusOf(refused.reply), 429);
  EXPECT_EQ(statusOf(exchange(server.port(), submissionRequest("OTHER", 50), "127.0.0.2").reply),
            200);
  // The refused score was not stored: the list holds the three, the other and this one.
  const std::string reply =
      exchange(server.port(), submissionRequest("LAST", 1), "127.0.0.3").reply;
  EXPECT_EQ(statusOf(reply), 200);
  EXPECT_EQ(rowCountOf(reply), 5);
}

TEST_F(HostileClientsTest, AConnectionIsClosedAfterItsKeepAliveRequests) {
  RunningServer server(dbPath(), {"--keep-alive-requests", "2"});
  ASSERT_GT(server.port(), 0);
  const std::string keepAlive = "GET / HTTP/1.1\r\nHost: test\r\n\r\n";
  const Outcome outcome = exchange(server.port(), keepAlive + keepAlive + keepAlive);
  EXPECT_TRUE(outcome.closed);
  size_t answers = 0;
  for (size_t at = 0; (at = outcome.reply.find("HTTP/1.1 200", at)) != std::string::npos; ++at) {
    ++answers;
  }
  EXPECT_EQ(answers, 2u);
}

TEST_F(HostileClientsTest, HelpListsEveryLimit) {
  const std::string command = std::string(TX_SCORED_PROGRAM) + " --help";
  FILE* help = ::popen(command.c_str(), "r");
  ASSERT_NE(help, nullptr);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, help) != nullptr) text += buffer;
  EXPECT_EQ(::pclose(help), 0);
  for (const char* option :
       {"--threads", "--max-connections", "--max-per-address", "--request-deadline",
        "--max-header-bytes", "--keep-alive-requests", "--submissions-per-minute",
        "--trusted-proxy", "--allow-unverified", "--max-game-age", "--replay-threads",
        "--replay-queue"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

}  // namespace
