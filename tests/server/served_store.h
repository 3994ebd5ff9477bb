#pragma once

#include <string>
#include <thread>
#include <utility>

#include "server/score_server.h"

// The score server over a store of the test's own, on a free port of 127.0.0.1, serving on a
// thread of its own until it goes out of scope. port() is 0 when it could not listen. It has no
// per-address submission limit: these tests send many scores from one address.
class ServedStore {
 public:
  ServedStore(ScoreStore& store, VerificationSettings checks)
      : server_(store, unlimitedSubmissions(), std::move(checks)) {
    port_ = server_.bind("127.0.0.1", 0);
    if (port_ > 0) thread_ = std::thread([this] { server_.run(); });
  }
  ~ServedStore() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  ServedStore(const ServedStore&) = delete;
  ServedStore& operator=(const ServedStore&) = delete;

  int port() const { return port_; }

 private:
  static ServerLimits unlimitedSubmissions() {
    ServerLimits limits;
    limits.submissionsPerMinute = 0;
    return limits;
  }

  ScoreServer server_;
  int port_ = 0;
  std::thread thread_;
};
