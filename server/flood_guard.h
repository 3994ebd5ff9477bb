#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts the submissions of each client address over the last minute and refuses those beyond
// a limit no person playing the game could reach. Safe to call from several threads.
class FloodGuard {
 public:
  using Clock = std::chrono::steady_clock;

  // perMinute 0: no limit.
  explicit FloodGuard(int perMinute) : perMinute_(perMinute) {}

  // Counts a submission from `address` at `now`; false when the address is over its limit (the
  // refused submission counts too, so a client that keeps trying stays refused).
  bool allow(const std::string& address, Clock::time_point now = Clock::now());

  // Addresses remembered at the moment (each forgotten a minute after its last submission).
  size_t trackedAddresses();

 private:
  void forgetIdle(Clock::time_point now);

  const int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
  Clock::time_point lastSweep_{};
};
