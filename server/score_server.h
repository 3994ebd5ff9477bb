#pragma once

#include <memory>
#include <string>

class ScoreStore;

namespace httplib {
class Server;
}

// The HTTP side of the score server: POST /backend/backend.php with a "data=" form body.
// Anything else gets an HTTP error (404 for another path, 405 for another method, 413 for an
// oversized body, 400 for a body that fails a check, 500 when the database fails) and the
// server goes on serving.
class ScoreServer {
 public:
  explicit ScoreServer(ScoreStore& store);
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Binds to host and port (0 picks a free port). Returns the bound port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop() is called (from any thread). Returns false if it could not serve.
  bool run();
  void stop();

 private:
  std::unique_ptr<httplib::Server> http_;
};

// Largest request body accepted; a real submission is far smaller.
inline constexpr size_t kMaxRequestBody = 1024;
