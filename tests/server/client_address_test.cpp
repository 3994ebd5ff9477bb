// Who a request counts as: addresses read and written, the /64 of an IPv6 client, and the
// client named by X-Forwarded-For when, and only when, a trusted proxy sent it.
#include <gtest/gtest.h>

#include "server/client_address.h"
#include "server/trusted_proxies.h"

namespace {

// IPv4 addresses, including IPv4-mapped IPv6 ones, keep the plain address as their key. IPv6
// addresses are cut to their /64, written in lower case and given the /64 suffix. Text that does
// not parse comes back unchanged, and so does the empty string.
TEST(ClientAddress, BudgetKeys) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},  // IPv4 through an IPv6 socket
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"2001:DB8:1:2::", "2001:db8:1:2::/64"},
      {"fe80::1", "fe80::/64"},
      {"::1", "::/64"},
      {"not an address", "not an address"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(budgetKeyOf(c.address), c.key) << c.address;
}

// A bad prefix length, an empty or extra slash, a short IPv4 address or a host name makes add
// return false.
TEST(TrustedProxies, RefusesMalformedRanges) {
  TrustedProxies proxies;
  for (const char* bad : {"", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/8x", "10.0.0.0/-1", "::/129",
                          "10.0.0", "proxy.example", "10.0.0.0/8/8"}) {
    EXPECT_FALSE(proxies.add(bad)) << bad;
  }
  // No refused text leaves a partial entry behind, so the set stays empty.
  EXPECT_TRUE(proxies.empty());
}

TEST(TrustedProxies, ClientOfARequest) {
  TrustedProxies proxies;
  for (const char* range : {"10.0.0.0/8", "192.0.2.1", "2001:db8:ff::/48", "172.16.0.0/12"}) {
    ASSERT_TRUE(proxies.add(range)) << range;
  }
  const struct {
    const char* peer;
    const char* forwardedFor;
    const char* client;
    const char* why;
  } cases[] = {
      {"198.51.100.9", "203.0.113.5", "198.51.100.9", "an untrusted sender's header is ignored"},
      {"192.0.2.2", "203.0.113.5", "192.0.2.2", "a single trusted address is no range"},
      {"10.1.2.3", "", "10.1.2.3", "no header: the proxy itself (its health checks)"},
      {"10.1.2.3", "203.0.113.5", "203.0.113.5", "one proxy"},
      {"10.1.2.3", "203.0.113.5, 192.0.2.1", "203.0.113.5", "two proxies"},
      {"10.1.2.3", "1.1.1.1, 203.0.113.5", "203.0.113.5",
       "the client's own forged entry stays left of the one the proxy wrote"},
      {"10.1.2.3", "198.51.100.1,203.0.113.5 ,10.9.9.9", "203.0.113.5", "spaces and a hop"},
      {"10.1.2.3", "10.2.2.2, 192.0.2.1", "10.2.2.2", "every hop trusted: the left-most"},
      {"10.1.2.3", "203.0.113.5, garbage", "10.1.2.3", "junk from the proxy: the proxy"},
      {"10.1.2.3", "203.0.113.5, 10.5.5.5, garbage, 10.6.6.6", "10.6.6.6",
       "junk behind a trusted hop: that hop"},
      {"10.1.2.3", "203.0.113.5,", "10.1.2.3", "an empty entry is junk"},
      {"10.1.2.3", "203.0.113.5:4711", "203.0.113.5", "an address with a port"},
      {"10.1.2.3", "[2001:db8::7]:4711", "2001:db8::7", "an IPv6 address with a port"},
      {"10.1.2.3", "2001:db8::7, 2001:db8:ff:1::1", "2001:db8::7", "an IPv6 proxy range"},
      {"::ffff:10.1.2.3", "203.0.113.5", "203.0.113.5", "an IPv4 proxy on an IPv6 socket"},
      {"172.31.255.255", "203.0.113.5", "203.0.113.5", "the top of a /12"},
      {"172.32.0.0", "203.0.113.5", "172.32.0.0", "just past a /12"},
      {"2001:db8:ff:abcd::1", "::ffff:203.0.113.5", "203.0.113.5", "a mapped IPv4 client"},
  };
  // The expected clients follow one rule. The header counts only when the peer is trusted, and it
  // is walked right to left, skipping trusted hops. The client is the first untrusted entry, or
  // the left-most entry when every hop is trusted. Junk ends the walk at the last trusted hop, or
  // at the peer itself.
  for (const auto& c : cases) {
    const std::optional<ClientAddress> peer = ClientAddress::parse(c.peer);
    ASSERT_TRUE(peer.has_value()) << c.peer;
    // Ports and brackets are dropped, and a mapped IPv4 client is written as a dotted quad.
    EXPECT_EQ(proxies.clientOf(*peer, c.forwardedFor).text(), c.client) << c.why;
  }
}

}  // namespace
