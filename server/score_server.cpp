#include "server/score_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "server/client_connections.h"
#include "server/forwarded_client.h"
#include "server/listen_address.h"
#include "server/metrics.h"
#include "server/server_log.h"
#include "server/replay_pool.h"

namespace {

using Clock = std::chrono::steady_clock;

// A body may run this far (64 KB past the accepted size) and still get a polite 413 once it
// has arrived; a longer one has its connection closed at once.
constexpr size_t kMaxBodyToDiscard = kMaxRequestBody + 64 * 1024;

// How often the deadline watcher looks at the open connections.
constexpr auto kWatchPeriod = std::chrono::milliseconds(100);

// The body of the request now arriving on a connection, and its reply when a replay thread
// gave it while the connection was suspended.
struct RequestBody {
  std::string bytes;
  size_t received = 0;  // may exceed what is kept
  Clock::time_point started = Clock::now();
  HttpReply deferredReply;
  std::atomic<bool> replied{false};  // deferredReply is written (release) before the resume
};

// One line a request for the operator: who, what, the answer and how long it took (the log
// line puts the time in front). The method and path are the client's bytes, escaped.
void logRequest(const HttpRequest& request, const HttpReply& reply, Clock::time_point started) {
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  char tail[64];
  std::snprintf(tail, sizeof tail, " %d %zu %.1fms", reply.status, reply.body.size(), ms);
  writeLogLine(request.clientAddress + " " + escapeForLog(request.method) + " " +
               escapeForLog(request.path) + tail);
}

std::string addressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address == nullptr) return {};
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  }
  return text;
}

MHD_Result collectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto* query = static_cast<std::map<std::string, std::string>*>(cls);
  if (key != nullptr) (*query)[key] = value != nullptr ? value : "";
  return MHD_YES;
}

MHD_Result queueReply(MHD_Connection* connection, const HttpReply& reply, bool close) {
  MHD_Response* response = MHD_create_response_from_buffer(
      reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  for (const auto& [name, value] : reply.headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  if (close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result queued = MHD_queue_response(connection, reply.status, response);
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

// One open connection: its socket, when the request now due on it began, and how many
// requests it has made.
struct ScoreServer::Connection {
  int socket = -1;
  Clock::time_point phaseStart;
  int requests = 0;
  std::string clientKey;  // what it counts under in the connections of its client
};

struct ScoreServer::Impl {
  Impl(ScoreStore& store, const ServerLimits& limits, VerificationSettings checks)
      : limits(limits),
        flood(limits.submissionsPerMinute, store),
        handler(store, &flood, std::move(checks)),
        perClient(limits.maxConnectionsPerAddress, this->limits.trustedProxies),
        replays(handler.checks().replayThreads, handler.checks().replayQueue) {}

  static MHD_Result answer(void* cls, MHD_Connection* connection, const char* url,
                           const char* method, const char*, const char* upload, size_t* uploadSize,
                           void** requestContext);
  static void requestEnded(void* cls, MHD_Connection* connection, void** requestContext,
                           MHD_RequestTerminationCode);
  static void connectionNotice(void* cls, MHD_Connection* connection, void** socketContext,
                               MHD_ConnectionNotificationCode notice);
  static MHD_Result admit(void* cls, const sockaddr* address, socklen_t);
  void watchDeadlines();
  void deferToReplays(MHD_Connection* connection, RequestBody* body,
                      std::function<HttpReply()> work);

  ServerLimits limits;
  FloodGuard flood;
  RequestHandler handler;
  ClientConnections perClient;
  ServerMetrics* metrics = nullptr;
  ReplayPool replays;
  MHD_Daemon* daemon = nullptr;

  // The open connections, for the deadline watcher. A connection leaves the set before the
  // engine closes its socket, so the watcher never shuts down a socket number reused by another.
  std::mutex connectionsMutex;
  std::unordered_set<Connection*> connections;

  std::mutex stateMutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread watcher;
};

MHD_Result ScoreServer::Impl::answer(void* cls, MHD_Connection* connection, const char* url,
                                     const char* method, const char*, const char* upload,
                                     size_t* uploadSize, void** requestContext) {
  auto* self = static_cast<Impl*>(cls);
  auto* body = static_cast<RequestBody*>(*requestContext);
  if (body == nullptr) {
    // The headers are in. A body announced far beyond what is accepted is refused before it
    // is read.
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length != nullptr && std::strtoull(length, nullptr, 10) > kMaxBodyToDiscard) {
      if (self->metrics != nullptr) self->metrics->countRequest(method, url, 413, "", 0.0);
      return queueReply(connection, {413, "text/plain", "the request body is too large\n", {}},
                        true);
    }
    *requestContext = new RequestBody();
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    body->received += *uploadSize;
    if (body->received > kMaxBodyToDiscard) return MHD_NO;  // closes the connection
    if (body->received <= kMaxRequestBody) body->bytes.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }

  HttpRequest request;
  request.method = method;
  request.path = url;
  MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collectArgument, &request.query);
  const MHD_ConnectionInfo* peer =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  request.clientAddress = addressText(peer != nullptr ? peer->client_addr : nullptr);
  if (!self->limits.trustedProxies.empty()) {
    request.clientAddress = forwardedClient(
        connection, peer != nullptr ? peer->client_addr : nullptr, self->limits.trustedProxies);
  }
  HttpReply reply;
  if (body->received > kMaxRequestBody) {
    reply = {413, "text/plain", "the request body is too large\n", {}};
  } else if (body->replied.load(std::memory_order_acquire)) {
    reply = std::move(body->deferredReply);
  } else {
    request.body = std::move(body->bytes);
    RequestHandler::Answer answer = self->handler.begin(request);
    if (!answer.reply) {
      self->deferToReplays(connection, body, std::move(answer.later));
      return MHD_YES;
    }
    reply = std::move(*answer.reply);
  }
  if (self->limits.logRequests) logRequest(request, reply, body->started);
  if (self->metrics != nullptr) {
    self->metrics->countRequest(
        request.method, request.path, reply.status, reply.refusal,
        std::chrono::duration<double>(Clock::now() - body->started).count());
  }

  bool close = false;
  const MHD_ConnectionInfo* context =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (context != nullptr && context->socket_context != nullptr) {
    auto* open = static_cast<Connection*>(context->socket_context);
    close = ++open->requests >= self->limits.keepAliveRequests;
  }
  return queueReply(connection, reply, close);
}

// The connection waits, suspended, while a replay thread works out its reply and hands it back
// by resuming it; the engine then calls answer() again, which sends it. When the replay queue is
// full the reply is 503 at once.
void ScoreServer::Impl::deferToReplays(MHD_Connection* connection, RequestBody* body,
                                       std::function<HttpReply()> work) {
  MHD_suspend_connection(connection);
  const bool taken = replays.tryPost([connection, body, work = std::move(work)] {
    body->deferredReply = work();
    body->replied.store(true, std::memory_order_release);
    MHD_resume_connection(connection);
  });
  if (taken) return;
  body->deferredReply = {
      503, "text/plain", "too many scores are being checked; try again\n", {{"Retry-After", "5"}}};
  body->replied.store(true, std::memory_order_release);
  MHD_resume_connection(connection);
}

void ScoreServer::Impl::requestEnded(void* cls, MHD_Connection* connection, void** requestContext,
                                     MHD_RequestTerminationCode) {
  auto* self = static_cast<Impl*>(cls);
  delete static_cast<RequestBody*>(*requestContext);
  *requestContext = nullptr;
  // The next request on this connection has its own deadline from now.
  const MHD_ConnectionInfo* context =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (context == nullptr || context->socket_context == nullptr) return;
  std::lock_guard<std::mutex> lock(self->connectionsMutex);
  static_cast<Connection*>(context->socket_context)->phaseStart = Clock::now();
}

void ScoreServer::Impl::connectionNotice(void* cls, MHD_Connection* connection,
                                         void** socketContext,
                                         MHD_ConnectionNotificationCode notice) {
  auto* self = static_cast<Impl*>(cls);
  if (notice == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* open = new Connection();
    const MHD_ConnectionInfo* fd =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    open->socket = fd != nullptr ? fd->connect_fd : -1;
    open->phaseStart = Clock::now();
    const MHD_ConnectionInfo* peer =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    bool admitted = true;
    open->clientKey =
        self->perClient.opened(peer != nullptr ? peer->client_addr : nullptr, &admitted);
    // Its client's connections came in at once, past the check at accept: end it unread.
    if (!admitted && open->socket >= 0) ::shutdown(open->socket, SHUT_RDWR);
    *socketContext = open;
    if (self->metrics != nullptr) self->metrics->connectionOpened();
    std::lock_guard<std::mutex> lock(self->connectionsMutex);
    self->connections.insert(open);
  } else if (notice == MHD_CONNECTION_NOTIFY_CLOSED) {
    auto* open = static_cast<Connection*>(*socketContext);
    {
      std::lock_guard<std::mutex> lock(self->connectionsMutex);
      self->connections.erase(open);
    }
    self->perClient.closed(open->clientKey);
    delete open;
    *socketContext = nullptr;
    if (self->metrics != nullptr) self->metrics->connectionClosed();
  }
}

// At accept, before anything is read: a client already at its limit of connections is refused.
MHD_Result ScoreServer::Impl::admit(void* cls, const sockaddr* address, socklen_t) {
  return static_cast<Impl*>(cls)->perClient.mayOpen(address) ? MHD_YES : MHD_NO;
}

void ScoreServer::Impl::watchDeadlines() {
  const auto deadline = std::chrono::seconds(limits.requestDeadlineSeconds);
  std::unique_lock<std::mutex> state(stateMutex);
  while (!wake.wait_for(state, kWatchPeriod, [this] { return stopping; })) {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(connectionsMutex);
    for (Connection* open : connections) {
      // Shutting the socket down makes the engine see it end and close the connection itself.
      if (open->socket >= 0 && now - open->phaseStart > deadline) {
        ::shutdown(open->socket, SHUT_RDWR);
      }
    }
  }
}

ScoreServer::ScoreServer(ScoreStore& store, const ServerLimits& limits, VerificationSettings checks)
    : impl_(std::make_unique<Impl>(store, limits, std::move(checks))) {}

ScoreServer::~ScoreServer() {
  stop();
  // Every connection waiting on a replay is resumed before the engine stops.
  impl_->replays.stop();
  if (impl_->daemon != nullptr) MHD_stop_daemon(impl_->daemon);
  if (impl_->watcher.joinable()) impl_->watcher.join();
}

int ScoreServer::bind(const std::string& host, int port) {
  if (impl_->daemon != nullptr || port < 0 || port > 65535) return -1;
  sockaddr_storage address;
  bool ipv6 = false;
  if (!makeListenAddress(host, port, &address, &ipv6)) return -1;
  unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  if (ipv6) flags |= MHD_USE_IPv6;
  const ServerLimits& limits = impl_->limits;
  const unsigned int threads = limits.threads > 1 ? static_cast<unsigned int>(limits.threads) : 0;
  impl_->daemon = MHD_start_daemon(
      flags, static_cast<uint16_t>(port), &Impl::admit, impl_.get(), &Impl::answer, impl_.get(),
      MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned int>(limits.maxConnections), MHD_OPTION_CONNECTION_TIMEOUT,
      static_cast<unsigned int>(limits.requestDeadlineSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      limits.maxHeaderBytes, MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_NOTIFY_COMPLETED,
      &Impl::requestEnded, impl_.get(), MHD_OPTION_NOTIFY_CONNECTION, &Impl::connectionNotice,
      impl_.get(), MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_END);
  if (impl_->daemon == nullptr) return -1;
  const MHD_DaemonInfo* bound = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
  impl_->watcher = std::thread([this] { impl_->watchDeadlines(); });
  return bound != nullptr ? bound->port : port;
}

void ScoreServer::setMetrics(ServerMetrics* metrics) {
  impl_->metrics = metrics;
}

bool ScoreServer::run() {
  if (impl_->daemon == nullptr) return false;
  std::unique_lock<std::mutex> state(impl_->stateMutex);
  impl_->wake.wait(state, [this] { return impl_->stopping; });
  return true;
}

void ScoreServer::stop() {
  {
    std::lock_guard<std::mutex> state(impl_->stateMutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
}
