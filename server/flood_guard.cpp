/*
 * Enforces a per-client limit on submissions over a sliding one-minute window, asking the shared
 * store first and counting in the process when it gives no answer. Clients counted in the process
 * sit in a list ordered by latest submission, with a map from key to list node for lookup. Each
 * submission moves its client to the back, so idle and evicted clients are always taken from the
 * front.
 */
#include "server/flood_guard.h"

#include "server/client_address.h"
#include "server/score_store.h"

namespace {

constexpr auto kWindow = std::chrono::minutes(1);

}  // namespace

FloodGuard::FloodGuard(int perMinute, ScoreStore& store) : perMinute_(perMinute), store_(&store) {}

bool FloodGuard::allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  const std::string key = budgetKeyOf(address);
  if (store_ != nullptr) {
    if (const std::optional<int64_t> shared = store_->countSubmission(key)) {
      // A store that answers decides alone; the in-process counts are used only when it returns no
      // count.
      return *shared <= perMinute_;
    }
  }
  return allowHere(key, now);
}

bool FloodGuard::allowHere(const std::string& key, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The sweep runs at most about once a minute instead of on every call.
  if (now - lastSweep_ > kWindow) forgetIdle(now);
  const auto found = clients_.find(key);
  if (found != clients_.end()) {
    byLatest_.splice(byLatest_.end(), byLatest_, found->second);
  } else {
    byLatest_.push_back(Client{key, {}});
    // The map's string_view key points into the list node's own string, which splicing never
    // moves, so it stays valid until that node is erased.
    clients_.emplace(byLatest_.back().key, std::prev(byLatest_.end()));
    if (clients_.size() > maxClients_) {
      clients_.erase(byLatest_.front().key);
      byLatest_.pop_front();
    }
  }
  std::vector<Clock::time_point>& times = byLatest_.back().times;
  size_t stale = 0;
  while (stale < times.size() && now - times[stale] >= kWindow) ++stale;
  times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(stale));
  const bool allowed = times.size() < static_cast<size_t>(perMinute_);
  // The latest perMinute times decide whether the limit is reached, so no more are kept.
  if (!allowed) times.erase(times.begin());
  times.push_back(now);
  return allowed;
}

size_t FloodGuard::trackedAddresses() {
  std::lock_guard<std::mutex> lock(mutex_);
  return clients_.size();
}

void FloodGuard::forgetIdle(Clock::time_point now) {
  while (!byLatest_.empty() &&
         (byLatest_.front().times.empty() || now - byLatest_.front().times.back() >= kWindow)) {
    clients_.erase(byLatest_.front().key);
    byLatest_.pop_front();
  }
  lastSweep_ = now;
}
