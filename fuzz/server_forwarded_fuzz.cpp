// Feeds arbitrary X-Forwarded-For values and proxy ranges to the score server's reading of who a
// request's client is: the first byte picks the peer, the bytes up to the first newline are one
// range for --trusted-proxy, and the rest is the header. Whatever comes in, the client found is
// an address that reads back as itself, and an untrusted peer is always its own client.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/client_address.h"
#include "server/trusted_proxies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kPeers[] = {"10.1.2.3", "192.0.2.9", "2001:db8:ff::1", "::ffff:10.0.0.1",
                                       "198.51.100.7"};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const ClientAddress peer =
      *ClientAddress::parse(kPeers[input.empty() ? 0 : static_cast<uint8_t>(input[0]) % 5]);
  input.remove_prefix(input.empty() ? 0 : 1);
  TrustedProxies proxies;
  proxies.add("10.0.0.0/8");
  proxies.add("2001:db8:ff::/48");
  const size_t newline = input.find('\n');
  if (newline != std::string_view::npos) {
    proxies.add(input.substr(0, newline));
    input.remove_prefix(newline + 1);
  }
  const ClientAddress client = proxies.clientOf(peer, input);
  const std::string text = client.text();
  const auto again = ClientAddress::parse(text);
  if (!again || !(*again == client)) std::abort();
  if (!proxies.trusts(peer) && !(client == peer)) std::abort();
  budgetKeyOf(input);
  return 0;
}
