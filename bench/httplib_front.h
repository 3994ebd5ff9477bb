#pragma once

#include <memory>
#include <string>

class RequestHandler;

namespace httplib {
class Server;
}

// The score server's former HTTP front, one thread per connection on a header-only library,
// kept here only as the baseline the load benchmark compares the event-driven front with.
class HttplibFront {
 public:
  explicit HttplibFront(RequestHandler& handler);
  ~HttplibFront();
  int bind(const std::string& host, int port);
  bool run();
  void stop();

 private:
  std::unique_ptr<httplib::Server> http_;
};
