/*
 * Finds the address a request really comes from: the peer itself, unless the peer is a trusted
 * proxy, in which case every X-Forwarded-For value is joined into one comma-separated list and
 * handed to the proxy rules to pick the client.
 */
#include "server/forwarded_client.h"

#include <microhttpd.h>
#include <strings.h>

namespace {

// Joins the values of every X-Forwarded-For header in the order they came, as one list.
MHD_Result collectForwardedFor(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* joined = static_cast<std::string*>(cls);
  // Returning MHD_YES keeps the iteration going over the remaining headers.
  if (key == nullptr || value == nullptr || strcasecmp(key, "X-Forwarded-For") != 0) return MHD_YES;
  if (!joined->empty()) joined->push_back(',');
  joined->append(value);
  return MHD_YES;
}

}  // namespace

std::string forwardedClient(MHD_Connection* connection, const sockaddr* peer,
                            const TrustedProxies& proxies) {
  const std::optional<ClientAddress> from = ClientAddress::fromSocket(peer);
  if (!from) return {};
  if (!proxies.trusts(*from)) return from->text();
  std::string forwardedFor;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, collectForwardedFor, &forwardedFor);
  return proxies.clientOf(*from, forwardedFor).text();
}
