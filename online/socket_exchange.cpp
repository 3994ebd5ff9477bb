/*
 * Runs one request-and-reply exchange over a fresh IPv4 TCP connection with POSIX sockets.
 * exchangeWithServer resolves the host, connects to the first address, sends the whole request,
 * waits for the reply to become readable and then receives into the caller's buffer. AddressList
 * and SocketHandle free the lookup result and close the socket as the function unwinds, whether it
 * returns or throws.
 */
#include "online/socket_exchange.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "online/php_exceptions.h"

namespace {

// Closes the socket on every way out, so a failed exchange never leaks it.
class SocketHandle {
 public:
  explicit SocketHandle(int fd) : fd_(fd) {}
  ~SocketHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class AddressList {
 public:
  AddressList(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    const std::string service = std::to_string(port);
    // A lookup that reports success yet gives no entries is treated as a failure, so first() can
    // always dereference list_.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list_) != 0 || list_ == nullptr) {
      list_ = nullptr;
      throw PHPNetException();
    }
  }
  ~AddressList() {
    if (list_ != nullptr) ::freeaddrinfo(list_);
  }
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;
  const addrinfo& first() const { return *list_; }

 private:
  addrinfo* list_ = nullptr;
};

void sendAll(int fd, std::string_view request) {
  size_t sent = 0;
  // send may take only part of what is left; the loop moves on by what was sent and retries a call
  // that a signal interrupted.
  while (sent < request.size()) {
    // MSG_NOSIGNAL: a peer that closes early must fail the send, not kill the game.
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PHPNetException();
    }
    sent += static_cast<size_t>(n);
  }
}

void waitForReply(int fd, int replyWaitMs) {
  pollfd entry{fd, POLLIN, 0};
  for (;;) {
    // An interrupted poll is retried with the full wait again, so the total wait can exceed
    // replyWaitMs.
    const int ready = ::poll(&entry, 1, replyWaitMs);
    if (ready > 0) return;
    if (ready == 0) throw PHPNetTimeoutException();
    if (errno != EINTR) throw PHPNetException();
  }
}

int receiveAll(int fd, uint8_t* buffer, int capacity) {
  std::memset(buffer, 0, static_cast<size_t>(capacity));
  int received = 0;
  // A read of 0 bytes means the server closed the connection; a full buffer also ends the loop and
  // leaves any further reply bytes unread.
  while (received < capacity) {
    const ssize_t n = ::recv(fd, buffer + received, static_cast<size_t>(capacity - received), 0);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PHPNetException();
    }
    received += static_cast<int>(n);
  }
  return received;
}

}  // namespace

int exchangeWithServer(const std::string& host, int port, std::string_view request, uint8_t* buffer,
                       int capacity, int replyWaitMs) {
  AddressList addresses(host, port);
  const addrinfo& address = addresses.first();
  SocketHandle socket(::socket(address.ai_family, address.ai_socktype, address.ai_protocol));
  if (socket.get() < 0) throw PHPNetException();
  if (::connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0) throw PHPNetException();
  sendAll(socket.get(), request);
  waitForReply(socket.get(), replyWaitMs);
  return receiveAll(socket.get(), buffer, capacity);
}
