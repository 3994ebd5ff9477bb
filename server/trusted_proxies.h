#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "server/client_address.h"

// The proxies (load balancers) whose word on the client of a request is taken: they put the
// address they received a request from at the end of its X-Forwarded-For header. Anybody else's
// X-Forwarded-For is ignored, since a client can write anything there.
class TrustedProxies {
 public:
  // Adds "ADDRESS/BITS" (bits beyond the prefix are ignored) or a single "ADDRESS". False, and
  // nothing added, when the text is neither.
  bool add(std::string_view range);
  bool empty() const { return ranges_.empty(); }
  bool trusts(const ClientAddress& address) const;

  // The client of a request that came from `peer` with `forwardedFor`, the values of its
  // X-Forwarded-For headers joined by commas ("" when it has none). From a peer that is not
  // trusted: the peer. From a trusted one: the right-most address of the list that is not
  // itself trusted; when every address is trusted, the left-most; when an entry is no address,
  // the last trusted hop before it (the list is no longer to be believed from there on).
  ClientAddress clientOf(const ClientAddress& peer, std::string_view forwardedFor) const;

 private:
  struct Range {
    std::array<uint8_t, 16> bytes;
    int bits;
  };
  std::vector<Range> ranges_;
};
