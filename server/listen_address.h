#pragma once

#include <sys/socket.h>

#include <string>

// The socket address to listen on for a numeric IPv4 or IPv6 host and a port. False for a host
// that is neither; `ipv6` says which family it is.
bool makeListenAddress(const std::string& host, int port, sockaddr_storage* address, bool* ipv6);
