#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ScoreStore;

// Counts the submissions of each client over the last minute and refuses those beyond a limit
// no person playing the game could reach. A client is an IPv4 address, or the /64 of an IPv6
// address. With a store that several server instances share (Redis) the counts live in the
// store, one counter a client and minute, so that all instances hold a client to one budget;
// otherwise they live in the process, for at most maxClients clients: past that the client whose
// latest submission is oldest is forgotten. Safe to call from several threads.
class FloodGuard {
 public:
  using Clock = std::chrono::steady_clock;

  // The clients counted in the process at most: about 22 MB when each has sent 10 in its minute.
  static constexpr size_t kDefaultMaxClients = 65536;

  // perMinute 0: no limit. Counts in the process.
  explicit FloodGuard(int perMinute, size_t maxClients = kDefaultMaxClients)
      : perMinute_(perMinute), maxClients_(maxClients > 0 ? maxClients : 1) {}
  // Counts in `store` when it is shared by instances, in the process otherwise.
  FloodGuard(int perMinute, ScoreStore& store);

  // Counts a submission from `address` at `now`; false when its client is over its limit (the
  // refused submission counts too, so a client that keeps trying stays refused). May throw
  // StoreUnavailable when the counts are in a store that cannot be reached.
  bool allow(const std::string& address, Clock::time_point now = Clock::now());

  // Clients counted in the process at the moment (each forgotten a minute after its last
  // submission, or earlier to keep within maxClients).
  size_t trackedAddresses();

 private:
  // A client's latest submission times, at most perMinute of them, oldest first.
  struct Client {
    std::string key;
    std::vector<Clock::time_point> times;
  };

  bool allowHere(const std::string& key, Clock::time_point now);
  void forgetIdle(Clock::time_point now);

  const int perMinute_;
  const size_t maxClients_ = kDefaultMaxClients;
  ScoreStore* store_ = nullptr;  // asked first for counts shared by instances
  std::mutex mutex_;
  std::list<Client> byLatest_;  // the client with the oldest latest submission first
  std::unordered_map<std::string_view, std::list<Client>::iterator> clients_;
  Clock::time_point lastSweep_{};
};
