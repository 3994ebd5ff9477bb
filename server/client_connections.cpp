/*
 * Counts open connections per client key under one mutex. keyOf maps a socket address to its
 * budget key, to "" for a trusted proxy, which is never counted, or to "unknown" for an address
 * that is not IP, which shares one count. closed() must get back the key opened() returned.
 */
#include "server/client_connections.h"

std::string ClientConnections::keyOf(const sockaddr* address) const {
  const std::optional<ClientAddress> client = ClientAddress::fromSocket(address);
  if (!client) return "unknown";
  return proxies_.trusts(*client) ? std::string() : client->budgetKey();
}

bool ClientConnections::mayOpen(const sockaddr* address) {
  const std::string key = keyOf(address);
  if (key.empty()) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = open_.find(key);
  return found == open_.end() || found->second < perClient_;
}

std::string ClientConnections::opened(const sockaddr* address, bool* admitted) {
  *admitted = true;
  std::string key = keyOf(address);
  if (key.empty()) return key;
  std::lock_guard<std::mutex> lock(mutex_);
  *admitted = ++open_[key] <= perClient_;
  return key;
}

void ClientConnections::closed(const std::string& key) {
  if (key.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = open_.find(key);
  if (found != open_.end() && --found->second <= 0) open_.erase(found);
}

size_t ClientConnections::clients() {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_.size();
}
