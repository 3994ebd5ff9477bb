/*
 * Works out the client of a request that may have passed through load balancers. TrustedProxies
 * holds address ranges as 16-byte prefixes with a bit count, IPv4 ranges being widened to their
 * mapped IPv6 form, and trusts() tests an address against each in turn. clientOf walks the
 * X-Forwarded-For list from its right end and steps left only while the hop just read is trusted.
 * forwardedAddress strips the optional port from one list entry before parsing it.
 */
#include "server/trusted_proxies.h"

#include <charconv>
#include <optional>

namespace {

// Only spaces and tabs are stripped; text made of nothing else becomes empty.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// One entry of X-Forwarded-For. Some proxies write a port after the address: "192.0.2.7:4711"
// or "[2001:db8::7]:4711".
std::optional<ClientAddress> forwardedAddress(std::string_view entry) {
  entry = trimmed(entry);
  if (!entry.empty() && entry.front() == '[') {
    const size_t close = entry.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return ClientAddress::parse(entry.substr(1, close - 1));
  }
  const size_t colon = entry.find(':');
  // Exactly one colon means IPv4 with a port; two or more mean a bare IPv6 address, which is left
  // whole.
  if (colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos) {
    entry = entry.substr(0, colon);
  }
  return ClientAddress::parse(entry);
}

bool inRange(const std::array<uint8_t, 16>& address, const std::array<uint8_t, 16>& prefix,
             int bits) {
  // Whole bytes are compared while 8 or more bits remain, then only the top bits of the last one.
  // For bits = 20, bytes 0 and 1 are compared fully and byte 2 under mask 0xf0. With bits = 0 the
  // loop never runs and every address is in range.
  for (int i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
    const int mask = bits >= 8 ? 0xff : (0xff << (8 - bits)) & 0xff;
    if ((address[i] & mask) != (prefix[i] & mask)) return false;
  }
  return true;
}

}  // namespace

bool TrustedProxies::add(std::string_view range) {
  const size_t slash = range.find('/');
  // Without a slash, substr(0, npos) is the whole text, so a single address becomes a full-width
  // range.
  const std::optional<ClientAddress> address = ClientAddress::parse(range.substr(0, slash));
  if (!address) return false;
  const int width = address->isV4() ? 32 : 128;
  int bits = width;
  if (slash != std::string_view::npos) {
    const std::string_view digits = range.substr(slash + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
    // from_chars accepts a leading minus, which is why bits < 0 is checked; trailing text such as
    // "24x" fails the end check.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        bits < 0 || bits > width) {
      return false;
    }
  }
  // An IPv4 range covers the mapped addresses below ::ffff:0:0/96.
  ranges_.push_back({address->bytes(), bits + (128 - width)});
  return true;
}

bool TrustedProxies::trusts(const ClientAddress& address) const {
  for (const Range& range : ranges_) {
    if (inRange(address.bytes(), range.bytes, range.bits)) return true;
  }
  return false;
}

ClientAddress TrustedProxies::clientOf(const ClientAddress& peer,
                                       std::string_view forwardedFor) const {
  // An empty or blank header leaves the peer itself as the client.
  if (!trusts(peer) || trimmed(forwardedFor).empty()) return peer;
  ClientAddress client = peer;
  // From the right: each trusted hop vouches for the entry before it.
  std::string_view rest = forwardedFor;
  while (true) {
    const size_t comma = rest.rfind(',');
    const std::string_view entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
    const std::optional<ClientAddress> hop = forwardedAddress(entry);
    // An entry that is no address stops the walk; the last hop read stays the client, the peer
    // when it is the first entry.
    if (!hop) return client;
    client = *hop;
    if (!trusts(client) || comma == std::string_view::npos) return client;
    rest = rest.substr(0, comma);
  }
}
