/*
 * Converts client addresses between text, socket addresses and one 16-byte form in which IPv4 is
 * stored as an IPv4-mapped IPv6 address, so both families compare and print alike. parse and
 * fromSocket build that form, isV4 recognises it by its 12-byte prefix, and text and budgetKey
 * turn it back into the strings that limits count by.
 */
#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

// The ::ffff:0:0/96 prefix of IPv4-mapped IPv6 addresses.
constexpr std::array<uint8_t, 12> kV4Prefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

}  // namespace

std::optional<ClientAddress> ClientAddress::parse(std::string_view text) {
  // inet_pton needs a terminated string; no address text is longer than this.
  char buffer[INET6_ADDRSTRLEN];
  // INET6_ADDRSTRLEN includes the terminating zero, so the text must be strictly shorter than the
  // buffer.
  if (text.empty() || text.size() >= sizeof buffer) return std::nullopt;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  ClientAddress address;
  in_addr v4{};
  if (inet_pton(AF_INET, buffer, &v4) == 1) {
    std::copy(kV4Prefix.begin(), kV4Prefix.end(), address.bytes_.begin());
    std::memcpy(address.bytes_.data() + 12, &v4, 4);
    return address;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, buffer, &v6) == 1) {
    std::memcpy(address.bytes_.data(), &v6, 16);
    return address;
  }
  return std::nullopt;
}

std::optional<ClientAddress> ClientAddress::fromSocket(const sockaddr* socketAddress) {
  if (socketAddress == nullptr) return std::nullopt;
  ClientAddress address;
  if (socketAddress->sa_family == AF_INET) {
    std::copy(kV4Prefix.begin(), kV4Prefix.end(), address.bytes_.begin());
    std::memcpy(address.bytes_.data() + 12,
                &reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr, 4);
    return address;
  }
  if (socketAddress->sa_family == AF_INET6) {
    std::memcpy(address.bytes_.data(),
                &reinterpret_cast<const sockaddr_in6*>(socketAddress)->sin6_addr, 16);
    return address;
  }
  return std::nullopt;
}

bool ClientAddress::isV4() const {
  return std::equal(kV4Prefix.begin(), kV4Prefix.end(), bytes_.begin());
}

std::string ClientAddress::text() const {
  char text[INET6_ADDRSTRLEN] = {};
  if (isV4()) {
    inet_ntop(AF_INET, bytes_.data() + 12, text, sizeof text);
  } else {
    inet_ntop(AF_INET6, bytes_.data(), text, sizeof text);
  }
  return text;
}

std::string ClientAddress::budgetKey() const {
  if (isV4()) return text();
  ClientAddress site = *this;
  // Zeroing bytes 8 to 15 keeps only the /64 network: 2001:db8:1:2:aa::7 becomes
  // "2001:db8:1:2::/64".
  std::fill(site.bytes_.begin() + 8, site.bytes_.end(), 0);
  return site.text() + "/64";
}

std::string budgetKeyOf(std::string_view addressText) {
  const std::optional<ClientAddress> address = ClientAddress::parse(addressText);
  return address ? address->budgetKey() : std::string(addressText);
}
