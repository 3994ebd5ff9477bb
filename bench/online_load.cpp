// bench_online_load [--scores N[,N...]] [--requests M] [--clients C] [--seconds S]
//                   [--engines old|new|both] [--slow K] [--redis on [--appendfsync always]]
//                   [--sqlite-sync full|normal|both]
//
// Measures the reference score server on 127.0.0.1 only. For each list size N it seeds a fresh
// database with N random scores (one transaction), starts the server in-process on a free
// loopback port, and lets C client threads post submissions exactly as the game does (a new
// connection each, the enciphered form, "Connection: close", read until the server closes)
// until M submissions are done or S seconds have passed. Prints the seeding time, the
// submissions per second and the p50/p99 latency of one whole exchange, on the server's
// event-driven front and on its former thread-per-connection front (the ratio of the two), and
// once more on the event-driven front with K slow connections open from 127.0.0.2 and up.
// --sqlite-sync picks whether SQLite syncs each commit before the answer (full, the server's
// setting) or leaves it to the checkpoints (normal); both runs the new front once with each.
// With --redis on, the same load on the Redis store (a redis-server the benchmark starts), with
// one server instance and with two sharing it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "httplib_front.h"
#include "online/net_online_scores.h"
#include "online/socket_exchange.h"
#include "server/redis_score_store.h"
#include "server/request_handler.h"
#include "server/score_server.h"
#include "server/sqlite_score_store.h"
#include "tests/server/redis_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::vector<long> scoreCounts = {10000, 1000000};
  long requests = 20000;
  int clients = 4;
  double seconds = 30;
  std::string engines = "both";  // old, new or both
  int slow = 1000;               // slow connections open during a last run on the new front
  bool redis = false;            // also the Redis store, one instance and two
  std::string appendfsync = "everysec";
  std::string sqliteSync = "full";  // full, normal or both
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--scores") {
      o.scoreCounts.clear();
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');)
        o.scoreCounts.push_back(std::stol(item));
    } else if (flag == "--requests") {
      o.requests = std::clamp(std::stol(value), 1L, 1000000L);
    } else if (flag == "--clients") {
      o.clients = std::clamp(std::stoi(value), 1, 64);
    } else if (flag == "--engines") {
      o.engines = value;
    } else if (flag == "--redis") {
      o.redis = value == "on";
    } else if (flag == "--sqlite-sync") {
      o.sqliteSync = value;
    } else if (flag == "--appendfsync") {
      o.appendfsync = value;
    } else if (flag == "--slow") {
      o.slow = std::clamp(std::stoi(value), 0, 5000);
    } else if (flag == "--seconds") {
      o.seconds = std::clamp(std::stod(value), 1.0, 600.0);
    }
  }
  return o;
}

// These loads post scores without game records, as a client before records did.
VerificationSettings unverifiedScores() {
  VerificationSettings checks;
  checks.allowUnverified = true;
  return checks;
}

std::string randomName(std::mt19937& random) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .!";
  std::string name(1 + random() % 14, 'A');
  for (char& c : name) c = kLetters[random() % (sizeof kLetters - 1)];
  if (name.front() == ' ') name.front() = 'X';
  return name;
}

// Slow clients: connections from 127.0.0.2 and up that send a request line and then a header
// byte a second, or nothing at all, until stopped.
class SlowClients {
 public:
  SlowClients(int port, int count) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in local{};
      local.sin_family = AF_INET;
      inet_pton(AF_INET, ("127.0.0." + std::to_string(2 + i % 100)).c_str(), &local.sin_addr);
      sockaddr_in server{};
      server.sin_family = AF_INET;
      server.sin_port = htons(static_cast<uint16_t>(port));
      inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
      if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
          ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        if (fd >= 0) ::close(fd);
        continue;
      }
      if (i % 2 == 0)
        ::send(fd, "POST /backend/backend.php HTTP/1.1\r\nX-Slow: ", 44, MSG_NOSIGNAL);
      sockets_.push_back(fd);
    }
    trickler_ = std::thread([this] {
      while (!stopping_) {
        for (size_t i = 0; i < sockets_.size(); i += 2)
          ::send(sockets_[i], "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        for (int t = 0; t < 10 && !stopping_; ++t)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
  }
  ~SlowClients() {
    stopping_ = true;
    trickler_.join();
    for (int fd : sockets_) ::close(fd);
  }
  size_t count() const { return sockets_.size(); }

 private:
  std::vector<int> sockets_;
  std::atomic<bool> stopping_{false};
  std::thread trickler_;
};

// Runs the load on servers already listening on these ports (the clients take turns) and
// prints its figures; returns the submissions per second.
double loadPorts(const char* name, const std::vector<int>& ports, long scoreCount,
                 double seedSeconds, const Options& options, int slow) {
  std::unique_ptr<SlowClients> slowClients;
  if (slow > 0) slowClients = std::make_unique<SlowClients>(ports.front(), slow);

  std::atomic<long> next{0};
  std::atomic<long> failures{0};
  std::vector<std::vector<double>> latencies(static_cast<size_t>(options.clients));
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration<double>(options.seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < options.clients; ++c) {
    clients.emplace_back([&, c] {
      std::mt19937 mine(static_cast<unsigned>(c) + 1);
      const int port = ports[static_cast<size_t>(c) % ports.size()];
      auto service = NetOnlineScores::create(ServerEndpoint{"127.0.0.1", port, 10000});
      std::vector<uint8_t> reply(32768);
      while (next.fetch_add(1) < options.requests && Clock::now() < deadline) {
        service->resetRequest();
        service->addTextField("gid", "tessellix");
        service->addNumberField("dif", 1 + mine() % 3);
        service->addNumberField("lvl", 1 + mine() % 30);
        service->addTextField("arg", randomName(mine).c_str());
        service->addNumberField("int", mine() % 50000000);
        const std::string request = service->buildRequestText();
        const auto t0 = Clock::now();
        try {
          const int n = exchangeWithServer("127.0.0.1", port, request, reply.data(),
                                           static_cast<int>(reply.size()), 10000);
          if (n < 15 ||
              std::string_view(reinterpret_cast<char*>(reply.data()), 15) != "HTTP/1.1 200 OK") {
            ++failures;
          }
        } catch (const std::exception&) {
          ++failures;
        }
        latencies[static_cast<size_t>(c)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  for (auto& client : clients) client.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const size_t slowOpen = slowClients ? slowClients->count() : 0;
  slowClients.reset();

  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  const auto percentile = [&all](double p) {
    return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<size_t>(p * all.size()))];
  };
  const double rate = static_cast<double>(all.size()) / elapsed;
  std::printf(
      "%s, stored %ld scores (seeded in %.2f s), %zu slow connections open: %ld submissions by "
      "%d clients in %.2f s = %.0f/s, p50 %.3f ms, p99 %.3f ms, failures %ld\n",
      name, scoreCount, seedSeconds, slowOpen, static_cast<long>(all.size()), options.clients,
      elapsed, rate, percentile(0.50), percentile(0.99), failures.load());
  std::fflush(stdout);
  return rate;
}

// Serves with one front while the load runs.
template <typename Front>
double loadFront(const char* name, long scoreCount, double seedSeconds, const Options& options,
                 Front& server, int slow) {
  const int port = server.bind("127.0.0.1", 0);
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
    std::exit(1);
  }
  std::thread serving([&server] { server.run(); });
  const double rate = loadPorts(name, {port}, scoreCount, seedSeconds, options, slow);
  server.stop();
  serving.join();
  return rate;
}

std::vector<Submission> makeSeed(long scoreCount) {
  std::mt19937 random(2026);
  std::vector<Submission> seed;
  seed.reserve(static_cast<size_t>(scoreCount));
  for (long i = 0; i < scoreCount; ++i) {
    seed.push_back(Submission{1 + static_cast<int>(random() % 3),
                              1 + static_cast<int>(random() % 30),
                              static_cast<uint32_t>(random() % 50000000), randomName(random)});
  }
  return seed;
}

// The same load on the Redis store: one server instance, then two sharing the one Redis, which
// the benchmark runs itself.
void runRedisLoad(long scoreCount, const Options& options) {
  RedisProcess redis(options.appendfsync);
  const RedisAddress address = *parseRedisAddress(redis.url());
  const auto seedStart = Clock::now();
  if (!RedisScoreStore(address).insertMany(makeSeed(scoreCount))) {
    std::fprintf(stderr, "seeding Redis failed\n");
    std::exit(1);
  }
  const double seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();
  ServerLimits limits;
  limits.submissionsPerMinute = 0;
  {
    RedisScoreStore store(address);
    ScoreServer front(store, limits, unverifiedScores());
    const std::string name = "redis (appendfsync " + options.appendfsync + "), one instance";
    loadFront(name.c_str(), scoreCount, seedSeconds, options, front, 0);
  }
  RedisScoreStore storeA(address), storeB(address);
  ScoreServer frontA(storeA, limits, unverifiedScores());
  ScoreServer frontB(storeB, limits, unverifiedScores());
  const std::vector<int> ports = {frontA.bind("127.0.0.1", 0), frontB.bind("127.0.0.1", 0)};
  loadPorts("redis, two instances", ports, scoreCount, seedSeconds, options, 0);
}

void runLoad(long scoreCount, const Options& options) {
  const auto folder = std::filesystem::temp_directory_path() / "tx_bench_online";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  SqliteScoreStore store((folder / "scores.sqlite").string());

  std::mt19937 random(2027);
  std::vector<Submission> seed = makeSeed(scoreCount);
  const auto seedStart = Clock::now();
  if (!store.insertMany(seed)) {
    std::fprintf(stderr, "seeding failed\n");
    std::exit(1);
  }
  const double seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();
  seed.clear();
  seed.shrink_to_fit();

  // The store alone, without HTTP: what one submission costs behind the server's lock.
  std::vector<double> storeLatencies;
  const auto storeStart = Clock::now();
  for (int i = 0; i < 2000; ++i) {
    const auto t0 = Clock::now();
    store.submit(Submission{1 + static_cast<int>(random() % 3), 5,
                            static_cast<uint32_t>(random() % 50000000), "STORE ONLY"});
    storeLatencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double storeSeconds = std::chrono::duration<double>(Clock::now() - storeStart).count();
  std::sort(storeLatencies.begin(), storeLatencies.end());
  std::printf("stored %8ld scores: store alone %.0f submissions/s, p50 %.3f ms, p99 %.3f ms\n",
              scoreCount, 2000 / storeSeconds, storeLatencies[1000], storeLatencies[1980]);

  // For comparison: the position counted by SQL for each submission, as a plain table would.
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder / "scores.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM scores WHERE mode = ?1 AND score >= ?2", -1,
                       &count, nullptr);
    constexpr int kCounts = 200;
    const auto countStart = Clock::now();
    for (int i = 0; i < kCounts && count != nullptr; ++i) {
      sqlite3_bind_int(count, 1, 1 + static_cast<int>(random() % 3));
      sqlite3_bind_int64(count, 2, random() % 50000000);
      sqlite3_step(count);
      sqlite3_reset(count);
    }
    const double countSeconds = std::chrono::duration<double>(Clock::now() - countStart).count();
    sqlite3_finalize(count);
    sqlite3_close(db);
    std::printf(
        "stored %8ld scores: position by SQL count alone %.0f/s (%.1fx slower than a "
        "whole indexed submission)\n",
        scoreCount, kCounts / countSeconds, (2000 / storeSeconds) / (kCounts / countSeconds));
  }

  // The same load on each front: the event-driven one the server uses, and the former
  // thread-per-connection one as the baseline.
  double baseline = 0.0;
  if (options.engines != "new") {
    RequestHandler handler(store, nullptr, unverifiedScores());
    HttplibFront front(handler);
    baseline =
        loadFront("old front (thread per connection)", scoreCount, seedSeconds, options, front, 0);
  }
  if (options.engines != "old") {
    ServerLimits limits;
    limits.submissionsPerMinute = 0;
    double rate = 0.0;
    for (const bool sync : {true, false}) {
      if (options.sqliteSync != "both" && options.sqliteSync != (sync ? "full" : "normal")) {
        continue;
      }
      store.setSyncEachCommit(sync);
      ScoreServer front(store, limits, unverifiedScores());
      const std::string name =
          std::string("new front (event-driven), SQLite synchronous=") + (sync ? "FULL" : "NORMAL");
      rate = loadFront(name.c_str(), scoreCount, seedSeconds, options, front, 0);
    }
    store.setSyncEachCommit(options.sqliteSync != "normal");
    if (baseline > 0) std::printf("  new / old submissions per second: %.2f\n", rate / baseline);
    if (options.slow > 0) {
      ScoreServer attacked(store, limits, unverifiedScores());
      loadFront("new front with slow connections open", scoreCount, seedSeconds, options, attacked,
                options.slow);
    }
  }
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  for (const long count : options.scoreCounts) {
    runLoad(std::clamp(count, 0L, 5000000L), options);
    if (options.redis) runRedisLoad(std::clamp(count, 0L, 5000000L), options);
  }
  return 0;
}
