#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sockaddr;

// The IP address of a client, IPv4 or IPv6, kept as 16 bytes: an IPv4 address as ::ffff:a.b.c.d,
// so that a client seen through an IPv6 socket and one seen through an IPv4 socket are the same.
class ClientAddress {
 public:
  // "192.0.2.7", "2001:db8::7" or "::ffff:192.0.2.7"; nothing for anything else.
  static std::optional<ClientAddress> parse(std::string_view text);
  // The address of an AF_INET or AF_INET6 socket address; nothing for any other.
  static std::optional<ClientAddress> fromSocket(const sockaddr* address);

  bool isV4() const;
  const std::array<uint8_t, 16>& bytes() const { return bytes_; }
  // Dotted for IPv4, the shortest IPv6 text otherwise.
  std::string text() const;
  // What the per-client budgets count by: an IPv4 address whole, an IPv6 address by its /64
  // ("2001:db8:1:2::/64"), since one site is given a /64 and its hosts may take any address of
  // it, a new one whenever they like.
  std::string budgetKey() const;

  bool operator==(const ClientAddress&) const = default;

 private:
  std::array<uint8_t, 16> bytes_{};
};

// The budget key of an address written as text; text that is no address is its own key.
std::string budgetKeyOf(std::string_view addressText);
