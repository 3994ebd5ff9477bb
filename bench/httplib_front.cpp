/*
 * Adapts an httplib server to the RequestHandler: each GET or POST, on any path, is copied into an
 * HttpRequest and the handler's HttpReply is copied back into the response. Call bind before run,
 * which blocks serving until stop.
 */
#include "httplib_front.h"

#include <httplib.h>

#include "server/request_handler.h"

HttplibFront::HttplibFront(RequestHandler& handler) : http_(std::make_unique<httplib::Server>()) {
  http_->set_payload_max_length(kMaxRequestBody);
  http_->set_tcp_nodelay(true);
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // Captures the handler by reference, so it must outlive this server.
  const auto serve = [&handler](const httplib::Request& request, httplib::Response& response) {
    HttpRequest mine{request.method, request.path, {}, request.body, request.remote_addr};
    // A query key given twice keeps its last value.
    for (const auto& [key, value] : request.params) mine.query[key] = value;
    const HttpReply reply = handler.handle(mine);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  };
  http_->Post(".*", serve);
  http_->Get(".*", serve);
}

HttplibFront::~HttplibFront() = default;

int HttplibFront::bind(const std::string& host, int port) {
  // Port 0 lets the system choose; the chosen port is returned, or -1 on failure.
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool HttplibFront::run() {
  return http_->listen_after_bind();
}

void HttplibFront::stop() {
  http_->stop();
}
