/*
 * Keeps the server's counters and writes them as the Prometheus text page. countRequest files each
 * answered request under a fixed route label and, for a POST to the submit route, under an outcome
 * and reason, and drops its latency into one non-cumulative bucket. render turns the counts into
 * lines, summing the buckets as it goes and reading the store callbacks set by watchStore. One
 * mutex guards the maps, buckets and callbacks; the open-connection count is an atomic and is read
 * without it.
 */
#include "server/metrics.h"

#include <cstdio>

namespace {

// "%.9g" keeps up to nine significant digits and drops trailing zeros, so the bound 0.0025 prints
// as "0.0025" and 5.0 as "5"; 32 bytes holds any double in this format.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

// Paths are compared whole, so "/health/" or "/daily?x=1" counts as "other"; the label never takes
// more than seven values.
const char* ServerMetrics::routeOf(const std::string& path) {
  if (path == "/backend/backend.php") return "submit";
  if (path == "/") return "home";
  if (path == "/games/tessellix") return "game";
  if (path == "/scores.php") return "scores";
  if (path == "/health") return "health";
  if (path == "/daily") return "daily";
  return "other";
}

// The 429 test comes first, so a rate-limited answer is "rate_limited" even when the handler gave
// a reason; after that a given reason beats the status, and an unlisted status becomes, for
// example, "status_404".
std::pair<const char*, std::string> ServerMetrics::submissionOutcome(int status,
                                                                     const std::string& refusal) {
  if (status == 429) return {"rate_limited", "address"};
  if (!refusal.empty()) return {"refused", refusal};
  switch (status) {
    case 200:
      return {"accepted", "stored"};
    case 400:
      return {"refused", "malformed"};
    case 413:
      return {"refused", "too_large"};
    case 500:
      return {"refused", "server_error"};
    case 503:
      return {"refused", "store_unavailable"};
    default:
      return {"refused", "status_" + std::to_string(status)};
  }
}

void ServerMetrics::countRequest(const std::string& method, const std::string& path, int status,
                                 const std::string& refusal, double seconds) {
  const char* route = routeOf(path);
  std::lock_guard<std::mutex> lock(mutex_);
  // The status is not bounded, so each new status code seen on a route adds one more series.
  ++requests_[{route, status}];
  // A GET on the submit path is counted as a request only, never as a submission.
  if (method == "POST" && std::string(route) == "submit") {
    const auto [outcome, reason] = submissionOutcome(status, refusal);
    ++submissions_[{outcome, reason}];
  }
  // Only the first bucket whose bound is at or above `seconds` is bumped: 0.003 goes into the
  // 0.005 bucket (index 2). A request slower than 5 s lands in no bucket but is still counted
  // below, and render reports it under +Inf.
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) {
      ++latencyBuckets_[i];
      break;
    }
  }
  ++latencyCount_;
  latencySum_ += seconds;
}

// Both callbacks are swapped under the lock, so render sees either the old pair or the new pair,
// never one of each.
void ServerMetrics::watchStore(std::function<bool()> up, std::function<uint64_t()> errors) {
  std::lock_guard<std::mutex> lock(mutex_);
  storeUp_ = std::move(up);
  storeErrors_ = std::move(errors);
}

// The lock is held for the whole page, including the store callbacks, so a slow callback also
// holds up countRequest on other threads.
std::string ServerMetrics::render() const {
  std::string out;
  std::lock_guard<std::mutex> lock(mutex_);

  header(out, "tessellix_http_requests_total", "counter",
         "Requests answered, by route and status.");
  for (const auto& [key, n] : requests_) {
    out += "tessellix_http_requests_total{route=\"" + key.first + "\",status=\"" +
           std::to_string(key.second) + "\"} " + std::to_string(n) + "\n";
  }

  header(out, "tessellix_submissions_total", "counter",
         "Score submissions, by outcome (accepted, refused, rate_limited) and reason.");
  for (const auto& [key, n] : submissions_) {
    out += "tessellix_submissions_total{outcome=\"" + key.first + "\",reason=\"" + key.second +
           "\"} " + std::to_string(n) + "\n";
  }

  header(out, "tessellix_http_request_duration_seconds", "histogram",
         "Time from a request's first byte to its answer.");
  // Turns the per-bucket counts into the running totals Prometheus expects: counts 3, 0, 2 print
  // as 3, 3, 5.
  uint64_t cumulative = 0;
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += latencyBuckets_[i];
    out += "tessellix_http_request_duration_seconds_bucket{le=\"" + number(kBuckets[i]) + "\"} " +
           std::to_string(cumulative) + "\n";
  }
  // +Inf is the total count, which also includes requests that fell past the last bound.
  out += "tessellix_http_request_duration_seconds_bucket{le=\"+Inf\"} " +
         std::to_string(latencyCount_) + "\n";
  out += "tessellix_http_request_duration_seconds_sum " + number(latencySum_) + "\n";
  out += "tessellix_http_request_duration_seconds_count " + std::to_string(latencyCount_) + "\n";

  header(out, "tessellix_open_connections", "gauge", "Client connections open now.");
  out += "tessellix_open_connections " + std::to_string(openConnections_.load()) + "\n";

  header(out, "tessellix_store_errors_total", "counter",
         "Calls to the score store that failed (timeouts, refusals, error replies).");
  // Before watchStore is called, this reads as 0 errors.
  out += "tessellix_store_errors_total " + std::to_string(storeErrors_ ? storeErrors_() : 0) + "\n";

  header(out, "tessellix_store_up", "gauge",
         "1 while the score store answers, 0 while it is treated as down.");
  // With no callback set, the store is reported up.
  out += "tessellix_store_up " + std::string(!storeUp_ || storeUp_() ? "1" : "0") + "\n";
  return out;
}
