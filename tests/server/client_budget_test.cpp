// The score server program with clients behind load balancers: the client a trusted proxy names
// in X-Forwarded-For has its own submission budget, anybody else's header is ignored, trusted
// proxies are not held to the limit of connections a client, instances on one Redis share one
// budget, and an IPv6 client counts by its /64. Real sockets on 127.0.0.x and ::1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/payload_cipher.h"
#include "online/protocol_constants.h"
#include "redis_fixture.h"
#include "running_server.h"
#include "server_fixture.h"

namespace {

using namespace std::chrono_literals;

// A blocking TCP connection from `source` (IPv4 or IPv6) to the server at `server`:`port`, with
// receive and send timeouts. -1 when it cannot be made.
int connectFrom(const std::string& source, const std::string& server, int port) {
  sockaddr_storage local{};
  sockaddr_storage remote{};
  socklen_t length = 0;
  const bool v6 = source.find(':') != std::string::npos;
  if (v6) {
    auto* from = reinterpret_cast<sockaddr_in6*>(&local);
    auto* to = reinterpret_cast<sockaddr_in6*>(&remote);
    from->sin6_family = to->sin6_family = AF_INET6;
    if (inet_pton(AF_INET6, source.c_str(), &from->sin6_addr) != 1 ||
        inet_pton(AF_INET6, server.c_str(), &to->sin6_addr) != 1) {
      return -1;
    }
    to->sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in6);
  } else {
    auto* from = reinterpret_cast<sockaddr_in*>(&local);
    auto* to = reinterpret_cast<sockaddr_in*>(&remote);
    from->sin_family = to->sin_family = AF_INET;
    if (inet_pton(AF_INET, source.c_str(), &from->sin_addr) != 1 ||
        inet_pton(AF_INET, server.c_str(), &to->sin_addr) != 1) {
      return -1;
    }
    to->sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in);
  }
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), length) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), length) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends the request on `fd` and reads until the server closes; the HTTP status, 0 for none.
int statusOfExchange(int fd, const std::string& request) {
  if (fd < 0) return -1;
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
    reply.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return reply.compare(0, 5, "HTTP/") == 0 && reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0;
}

// Asks for /health on `fd` and reads its whole answer, leaving the connection open.
bool answeredKeepingOpen(int fd) {
  if (fd < 0) return false;
  const std::string request = "GET /health HTTP/1.1\r\nHost: test\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  while (reply.find("\r\n\r\nok\n") == std::string::npos &&
         (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
    reply.append(buffer, static_cast<size_t>(n));
  }
  return reply.compare(0, 12, "HTTP/1.1 200") == 0;
}

std::string submission(const std::string& forwardedFor = "") {
  static int sent = 0;
  const std::string body = "data=" + encipherPayload("gid=tessellix&dif=1&lvl=3&arg=PLAYER&int=" +
                                                         std::to_string(++sent),
                                                     protocol::kPayloadKey);
  return "POST /backend/backend.php HTTP/1.1\r\nHost: test\r\n" +
         (forwardedFor.empty() ? "" : "X-Forwarded-For: " + forwardedFor + "\r\n") +
         "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

constexpr const char* kHomePage = "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

// One submission from `source` to the server on 127.0.0.1 (or ::1 for an IPv6 source).
int submit(int port, const std::string& source, const std::string& forwardedFor = "") {
  const std::string server = source.find(':') != std::string::npos ? "::1" : "127.0.0.1";
  return statusOfExchange(connectFrom(source, server, port), submission(forwardedFor));
}

class ClientBudgetTest : public TempFolderTest {};

TEST_F(ClientBudgetTest, ClientsBehindATrustedProxyHaveBudgetsOfTheirOwn) {
  RunningServer server(dbPath(), {"--trusted-proxy", "127.0.0.2", "--trusted-proxy", "10.0.0.0/8",
                                  "--submissions-per-minute", "2", "--quiet"});
  ASSERT_GT(server.port(), 0);
  const struct {
    const char* from;
    const char* forwardedFor;
    int status;
    const char* why;
  } steps[] = {
      {"127.0.0.2", "198.51.100.1", 200, "the first client"},
      {"127.0.0.2", "198.51.100.1", 200, "the first client again"},
      {"127.0.0.2", "198.51.100.2", 200, "the second client, not held by the first"},
      {"127.0.0.2", "198.51.100.1, 10.1.1.1", 429, "the first client, through two proxies"},
      {"127.0.0.2", "198.51.100.2", 200, "the second client still has room"},
      {"127.0.0.2", "198.51.100.1", 429, "the first client is over its budget"},
      {"127.0.0.3", "198.51.100.3", 200, "an untrusted sender"},
      {"127.0.0.3", "198.51.100.4", 200, "the same untrusted sender naming another client"},
      {"127.0.0.3", "198.51.100.5", 429, "its header was ignored: one budget for all three"},
      {"127.0.0.2", "198.51.100.3", 200, "the client the untrusted sender named is untouched"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(submit(server.port(), step.from, step.forwardedFor), step.status) << step.why;
  }
}

TEST_F(ClientBudgetTest, ATrustedProxyIsNotHeldToTheConnectionsOfOneClient) {
  RunningServer server(dbPath(), {"--trusted-proxy", "127.0.0.2", "--max-per-address", "2",
                                  "--request-deadline", "30", "--quiet"});
  ASSERT_GT(server.port(), 0);
  // Connections that the server has surely taken in (a connect alone may still wait in the
  // listen queue): each has one request answered and then stays open, idle.
  const auto openIdle = [&](const std::string& from, int count) {
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
      const int fd = connectFrom(from, "127.0.0.1", server.port());
      EXPECT_TRUE(answeredKeepingOpen(fd)) << from;
      open.push_back(fd);
    }
    return open;
  };
  const std::vector<int> proxy = openIdle("127.0.0.2", 6);
  EXPECT_EQ(statusOfExchange(connectFrom("127.0.0.2", "127.0.0.1", server.port()), kHomePage), 200);

  std::vector<int> client = openIdle("127.0.0.3", 2);
  // The third is closed unread at once.
  EXPECT_EQ(statusOfExchange(connectFrom("127.0.0.3", "127.0.0.1", server.port()), kHomePage), 0);
  EXPECT_EQ(statusOfExchange(connectFrom("127.0.0.4", "127.0.0.1", server.port()), kHomePage), 200);
  // Once one of the two is closed, the client may open another.
  ::close(client.back());
  client.pop_back();
  int status = 0;
  for (int i = 0; i < 100 && status != 200; ++i) {
    std::this_thread::sleep_for(20ms);
    status = statusOfExchange(connectFrom("127.0.0.3", "127.0.0.1", server.port()), kHomePage);
  }
  EXPECT_EQ(status, 200);
  for (const int fd : proxy) ::close(fd);
  for (const int fd : client) ::close(fd);
}

TEST_F(ClientBudgetTest, TwoInstancesOnOneRedisHoldAClientToOneBudget) {
  RedisProcess redis;
  const std::vector<std::string> options = {"--store", redis.url(), "--submissions-per-minute", "3",
                                            "--quiet"};
  RunningServer first(dbPath(), options);
  RunningServer second(dbPath(), options);
  ASSERT_GT(first.port(), 0);
  ASSERT_GT(second.port(), 0);
  EXPECT_EQ(submit(first.port(), "127.0.0.1"), 200);
  EXPECT_EQ(submit(second.port(), "127.0.0.1"), 200);
  EXPECT_EQ(submit(first.port(), "127.0.0.1"), 200);
  EXPECT_EQ(submit(second.port(), "127.0.0.1"), 429);
  EXPECT_EQ(submit(first.port(), "127.0.0.1"), 429);
  EXPECT_EQ(submit(second.port(), "127.0.0.2"), 200);
}

TEST_F(ClientBudgetTest, TwoAddressesOfOneIPv6Slash64ShareABudget) {
  const int probe = connectFrom("::1", "::1", 1);  // refused, but only if ::1 exists
  if (probe < 0 && (errno == EADDRNOTAVAIL || errno == EAFNOSUPPORT))
    GTEST_SKIP() << "this machine has no ::1";
  if (probe >= 0) ::close(probe);
  // The proxy on ::1 forwards clients of two sites; ::1 itself is the only IPv6 address of
  // the loopback, so the clients' addresses come through X-Forwarded-For.
  RunningServer server(dbPath(), {"--host", "::1", "--trusted-proxy", "::1",
                                  "--submissions-per-minute", "2", "--quiet"});
  ASSERT_GT(server.port(), 0);
  EXPECT_EQ(submit(server.port(), "::1", "2001:db8:1:2::a"), 200);
  EXPECT_EQ(submit(server.port(), "::1", "2001:db8:1:2:ffff:ffff:ffff:ffff"), 200);
  EXPECT_EQ(submit(server.port(), "::1", "2001:db8:1:2::b"), 429);
  EXPECT_EQ(submit(server.port(), "::1", "2001:db8:1:3::a"), 200);
  EXPECT_EQ(submit(server.port(), "::1", "[2001:db8:1:3::b]:4711"), 200);
  EXPECT_EQ(submit(server.port(), "::1", "2001:db8:1:3::c"), 429);
}

}  // namespace
