#include "server/flood_guard.h"

namespace {

constexpr auto kWindow = std::chrono::minutes(1);
// A refused address keeps at most this many times: enough to stay over any sensible limit,
// and a flood cannot make one address hold much memory.
constexpr size_t kMaxRemembered = 1000;

}  // namespace

bool FloodGuard::allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  if (now - lastSweep_ > kWindow) forgetIdle(now);
  std::deque<Clock::time_point>& times = recent_[address];
  while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
  const bool allowed = times.size() < static_cast<size_t>(perMinute_);
  times.push_back(now);
  if (times.size() > kMaxRemembered) times.pop_front();
  return allowed;
}

size_t FloodGuard::trackedAddresses() {
  std::lock_guard<std::mutex> lock(mutex_);
  return recent_.size();
}

void FloodGuard::forgetIdle(Clock::time_point now) {
  for (auto it = recent_.begin(); it != recent_.end();) {
    if (it->second.empty() || now - it->second.back() >= kWindow) {
      it = recent_.erase(it);
    } else {
      ++it;
    }
  }
  lastSweep_ = now;
}
