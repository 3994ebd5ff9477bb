#pragma once

#include <string>

#include "server/trusted_proxies.h"

struct MHD_Connection;
struct sockaddr;

// The client of the request now on `connection`, which came from `peer`: named by its
// X-Forwarded-For headers when the peer is a trusted proxy, the peer itself otherwise. "" when
// the peer has no IP address.
std::string forwardedClient(MHD_Connection* connection, const sockaddr* peer,
                            const TrustedProxies& proxies);
