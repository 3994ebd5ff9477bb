/*
 * Serves ServerMetrics::render on /metrics through a libmicrohttpd daemon that runs its own
 * polling thread. bind checks and splits "HOST:PORT", builds the socket address with
 * makeListenAddress, and starts the daemon with `answer` as the handler and the metrics object as
 * its closure. The destructor stops the daemon, and with it that thread, before the metrics
 * reference can go stale.
 */
#include "server/metrics_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

#include "server/listen_address.h"
#include "server/metrics.h"

namespace {

// MUST_COPY makes the library keep its own copy of the body, so the string that render returned
// can be freed as soon as this returns. Dropping our handle after queueing leaves the queued
// response in place.
MHD_Result reply(MHD_Connection* connection, unsigned int status, const std::string& type,
                 const std::string& body) {
  MHD_Response* response = MHD_create_response_from_buffer(
      body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type.c_str());
  const MHD_Result queued = MHD_queue_response(connection, status, response);
  MHD_destroy_response(response);
  return queued;
}

// libmicrohttpd calls this several times per request. The first call marks the request as seen by
// pointing its context at a static. Calls that carry upload data throw the data away by setting
// its size to 0. The call after that gives the answer.
MHD_Result answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char*, size_t* uploadSize, void** requestContext) {
  // The first call brings the headers; answer once any body has been passed over.
  static int started;
  if (*requestContext == nullptr) {
    *requestContext = &started;
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    *uploadSize = 0;
    return MHD_YES;
  }
  const auto* metrics = static_cast<const ServerMetrics*>(cls);
  const bool get = std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0;
  // The path is checked before the method, so a POST to any other path gets 404, not 405.
  if (std::strcmp(url, "/metrics") != 0) return reply(connection, 404, "text/plain", "not found\n");
  if (!get) return reply(connection, 405, "text/plain", "only GET is served here\n");
  return reply(connection, 200, "text/plain; version=0.0.4; charset=utf-8", metrics->render());
}

}  // namespace

// The last colon is the split point, so "[::1]:9100" gives host "::1" and port 9100. A colon at
// the start (empty host) or at the end (empty port) is refused, and so is "[]" with nothing inside
// the brackets. The port must be all digits in 0..65535.
bool splitHostPort(const std::string& address, std::string* host, int* port) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) return false;
  std::string name = address.substr(0, colon);
  if (name.front() == '[') {
    if (name.size() < 3 || name.back() != ']') return false;
    name = name.substr(1, name.size() - 2);
  }
  const std::string digits = address.substr(colon + 1);
  char* end = nullptr;
  const long n = std::strtol(digits.c_str(), &end, 10);
  if (*end != '\0' || n < 0 || n > 65535) return false;
  *host = name;
  *port = static_cast<int>(n);
  return true;
}

MetricsServer::~MetricsServer() {
  if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
}

int MetricsServer::bind(const std::string& address) {
  std::string host;
  int port = 0;
  // A second bind while a daemon is running is refused rather than starting another one.
  if (daemon_ != nullptr || !splitHostPort(address, &host, &port)) return -1;
  sockaddr_storage socketAddress;
  bool ipv6 = false;
  if (!makeListenAddress(host, port, &socketAddress, &ipv6)) return -1;
  // The internal polling thread means the daemon needs no event loop from the caller.
  unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL;
  if (ipv6) flags |= MHD_USE_IPv6;
  // A scraper or two: few connections, each bounded in time and size.
  daemon_ = MHD_start_daemon(flags, static_cast<uint16_t>(port), nullptr, nullptr, &answer,
                             const_cast<ServerMetrics*>(&metrics_), MHD_OPTION_SOCK_ADDR,
                             &socketAddress, MHD_OPTION_CONNECTION_LIMIT, 16u,
                             MHD_OPTION_CONNECTION_TIMEOUT, 10u, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                             static_cast<size_t>(16384), MHD_OPTION_END);
  if (daemon_ == nullptr) return -1;
  const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  // With port 0, the port the system picked is read back from the daemon. If that lookup fails,
  // the requested port is returned, which is then 0.
  return bound != nullptr ? bound->port : port;
}
