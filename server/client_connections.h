#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "server/trusted_proxies.h"

struct sockaddr;

// The open connections of each client address (IPv6 by its /64), held to a limit as each is
// accepted, before a byte of it is read. Connections from trusted proxies are neither counted
// nor limited: a proxy carries many players and bounds its own clients. The map holds only
// addresses with a connection open, so it is no larger than the server's connection limit.
// Safe to call from several threads.
class ClientConnections {
 public:
  ClientConnections(int perClient, const TrustedProxies& proxies)
      : perClient_(perClient), proxies_(proxies) {}

  // Before the connection is set up: false when its client already has its limit open.
  bool mayOpen(const sockaddr* address);
  // Once it is set up: counts it, and returns the key it is counted under ("" when it is not
  // counted) for closed(). `admitted` is false when the client is over its limit after all (its
  // connections raced in at once): the connection is counted but must be closed at once.
  std::string opened(const sockaddr* address, bool* admitted);
  void closed(const std::string& key);

  // Clients with a connection open.
  size_t clients();

 private:
  // The key a connection from `address` is counted under, "" for a trusted proxy.
  std::string keyOf(const sockaddr* address) const;

  const int perClient_;
  const TrustedProxies& proxies_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> open_;
};
