#pragma once

#include <string>

class ServerMetrics;
struct MHD_Daemon;

// Serves GET /metrics, and nothing else, on an address of its own (kept apart from the players'
// port, so that it can stay on a private network), from one thread.
class MetricsServer {
 public:
  explicit MetricsServer(const ServerMetrics& metrics) : metrics_(metrics) {}
  ~MetricsServer();
  MetricsServer(const MetricsServer&) = delete;
  MetricsServer& operator=(const MetricsServer&) = delete;

  // Binds to "HOST:PORT" (an IPv6 host in brackets; port 0 picks a free one) and starts
  // serving. Returns the bound port, or -1.
  int bind(const std::string& address);

 private:
  const ServerMetrics& metrics_;
  MHD_Daemon* daemon_ = nullptr;
};

// Splits "HOST:PORT" ("[V6]:PORT" for IPv6); false when it is not that.
bool splitHostPort(const std::string& address, std::string* host, int* port);
