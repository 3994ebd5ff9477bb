#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The counters an operator watches, kept as the server works and written out in the Prometheus
// text format: requests by route and status, submissions by outcome and reason, a histogram of
// request latency, open connections, and the store's failures and state. Routes are a fixed
// set, so whatever paths clients invent the label values stay few. Safe to call from several
// threads.
class ServerMetrics {
 public:
  // One answered request. `refusal` is the handler's reason for refusing a submission ("" when
  // it gave none, and then the status says which).
  void countRequest(const std::string& method, const std::string& path, int status,
                    const std::string& refusal, double seconds);
  void connectionOpened() { openConnections_.fetch_add(1); }
  void connectionClosed() { openConnections_.fetch_sub(1); }
  // Where the store's state and failures are read when the page is written.
  void watchStore(std::function<bool()> up, std::function<uint64_t()> errors);

  // The whole metrics page.
  std::string render() const;

  // The route a path is counted under.
  static const char* routeOf(const std::string& path);
  // A submission's outcome ("accepted", "refused", "rate_limited") and reason, from its answer.
  static std::pair<const char*, std::string> submissionOutcome(int status,
                                                               const std::string& refusal);

  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1.0,  2.5,   5.0};

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, uint64_t> requests_;             // (route, status)
  std::map<std::pair<std::string, std::string>, uint64_t> submissions_;  // (outcome, reason)
  std::array<uint64_t, kBuckets.size()> latencyBuckets_{};               // not cumulative here
  uint64_t latencyCount_ = 0;
  double latencySum_ = 0;
  std::atomic<int64_t> openConnections_{0};
  std::function<bool()> storeUp_;
  std::function<uint64_t()> storeErrors_;
};
