#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// A page as a server on 127.0.0.1 answers a GET for it: the status code (0 when there was no
// answer) and the bytes after the headers.
struct FetchedPage {
  int status = 0;
  std::string body;
};

// Asks for `path` with a plain HTTP/1.1 GET that closes the connection, and reads the answer to
// its end (five seconds at most for each read).
inline FetchedPage fetchPage(int port, const std::string& path) {
  FetchedPage page;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return page;
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, got);
    }
  }
  ::close(fd);
  const size_t space = answer.find(' ');
  const size_t headersEnd = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.", 0) != 0 || space == std::string::npos ||
      headersEnd == std::string::npos) {
    return page;
  }
  page.status = std::atoi(answer.c_str() + space + 1);
  page.body = answer.substr(headersEnd + 4);
  return page;
}
