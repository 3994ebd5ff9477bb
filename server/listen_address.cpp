/*
 * Builds a zeroed socket address for a numeric host, trying IPv4 first and then IPv6, with the
 * port in network byte order; host names are not resolved.
 */
#include "server/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

bool makeListenAddress(const std::string& host, int port, sockaddr_storage* address, bool* ipv6) {
  *address = {};
  auto* v4 = reinterpret_cast<sockaddr_in*>(address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    *ipv6 = false;
    return true;
  }
  if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    *ipv6 = true;
    return true;
  }
  return false;
}
