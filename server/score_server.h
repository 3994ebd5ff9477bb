#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/flood_guard.h"
#include "server/request_handler.h"
#include "server/trusted_proxies.h"
#include "server/submission_verifier.h"

class ScoreStore;
class ServerMetrics;
struct MHD_Daemon;

// The bounds the server puts on its clients, so that slow, idle or flooding clients cannot take
// it from the players. Every one is a command-line option of tessellix-scored.
struct ServerLimits {
  int threads = 2;                    // serving threads; each multiplexes many connections
  int maxConnections = 2000;          // open connections in all
  int maxConnectionsPerAddress = 32;  // open connections from one client address
  int requestDeadlineSeconds = 5;     // a request's headers and body must all arrive in this time
  size_t maxHeaderBytes = 16384;      // request line and headers
  int keepAliveRequests = 100;        // requests one connection may make before it is closed
  int submissionsPerMinute = 10;      // from one address; 0 lifts the limit
  bool logRequests = false;           // one line on stderr for each request
  // Load balancers whose X-Forwarded-For names the client; they are exempt from the limit of
  // connections a client address.
  TrustedProxies trustedProxies;
};

// The HTTP side of the score server, on an event-driven engine: a few threads serve every
// connection, each request must arrive whole within its deadline, and the limits above hold.
// Scores are checked as `checks` say; records are replayed on threads of their own (503 when
// too many wait), so that pages and other clients are served meanwhile.
class ScoreServer {
 public:
  explicit ScoreServer(ScoreStore& store, const ServerLimits& limits = {},
                       VerificationSettings checks = {});
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Binds to host and port (0 picks a free port) and starts serving. Returns the bound port,
  // or -1.
  int bind(const std::string& host, int port);
  // Waits until stop() is called (from any thread). Returns false if it was not serving.
  bool run();
  void stop();
  // Counts every request and connection in `metrics` (null: none). Call before bind().
  void setMetrics(ServerMetrics* metrics);

  // The engine calls these; they are public only for its C callbacks.
  struct Connection;
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
