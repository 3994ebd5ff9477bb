/*
 * Runs a loopback test server on a background thread that takes one connection at a time, reads
 * the request until its announced body has arrived, records it, and answers with the bytes given
 * to setReply. When silent, it instead holds the connection open until destruction. The
 * constructor binds to port 0 so the kernel picks a free port, reads that port back with
 * getsockname, and only then starts serve(). The reply, silent flag, last request and count are
 * shared between the test thread and the server thread under mutex_. The destructor sets stopping_
 * and wakes any silent handler before joining.
 */
#include "crafted_reply_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

CraftedReplyServer::CraftedReplyServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0) {
    throw std::runtime_error("bind/listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

CraftedReplyServer::~CraftedReplyServer() {
  stopping_ = true;
  // This wakes a handler parked in the silent wait; without it, that handler would keep waiting
  // and join would block.
  stopped_.notify_all();
  thread_.join();
  ::close(listener_);
}

void CraftedReplyServer::setReply(std::string bytes) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(bytes);
  silent_ = false;
}

void CraftedReplyServer::setSilent() {
  std::lock_guard lock(mutex_);
  silent_ = true;
}

std::string CraftedReplyServer::lastRequest() {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

int CraftedReplyServer::requestCount() {
  std::lock_guard lock(mutex_);
  return requestCount_;
}

void CraftedReplyServer::serve() {
  while (!stopping_) {
    pollfd entry{listener_, POLLIN, 0};
    // The 20 ms timeout bounds how long the loop takes to notice stopping_ after the destructor
    // sets it.
    if (::poll(&entry, 1, 20) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    handle(client);
    ::close(client);
  }
}

void CraftedReplyServer::handle(int client) {
  // Read the head, then as many body bytes as Content-Length announces.
  std::string request;
  size_t needed = std::string::npos;
  char chunk[4096];
  while (request.size() < needed) {
    pollfd entry{client, POLLIN, 0};
    if (::poll(&entry, 1, 2000) <= 0) break;
    const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    request.append(chunk, static_cast<size_t>(n));
    const size_t headEnd = request.find("\r\n\r\n");
    const size_t lengthAt = request.find("Content-Length: ");
    if (headEnd != std::string::npos && lengthAt != std::string::npos && lengthAt < headEnd) {
      // Example: a head ending at index 100 with "Content-Length: 113" gives needed = 100 + 4 +
      // 113 = 217. Without that header, needed stays npos, so reading ends only on close, error or
      // a 2 s silence.
      needed = headEnd + 4 + std::strtoul(request.c_str() + lengthAt + 16, nullptr, 10);
    }
  }
  std::string reply;
  bool silent;
  {
    std::lock_guard lock(mutex_);
    lastRequest_ = request;
    ++requestCount_;
    reply = reply_;
    silent = silent_;
  }
  if (silent) {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_.load(); });
    return;
  }
  size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;  // the game stops reading at its buffer size and closes
    sent += static_cast<size_t>(n);
  }
}
