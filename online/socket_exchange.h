#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One request and its reply over a fresh TCP connection (IPv4):
// name lookup (first address), connect, send until everything is sent, wait at most
// replyWaitMs for the first reply byte, then receive until the server closes the connection or
// the buffer is full. The buffer is zero-filled before receiving. Returns the bytes received.
// Throws PHPNetException for any failing step and PHPNetTimeoutException when nothing is
// readable within the wait. The socket is always closed before returning or throwing.
int exchangeWithServer(const std::string& host, int port, std::string_view request, uint8_t* buffer,
                       int capacity, int replyWaitMs);
