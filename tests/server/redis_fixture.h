#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A real redis-server on a free port of 127.0.0.1, with its files in a temporary folder and the
// append-only file on (by default every write synced before it is acknowledged). Stopped on
// destruction; it can be stopped and started again on the same port and folder.
class RedisProcess {
 public:
  explicit RedisProcess(const std::string& appendfsync = "always");
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  bool start();  // true once it answers PING
  void stop();   // a clean shutdown (SIGTERM), waited for

  int port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  // Runs one command (words split on spaces) and gives the reply as text ("" on failure).
  std::string command(const std::string& words) const;
  // The same for a command that answers with a list of strings.
  std::vector<std::string> listCommand(const std::string& words) const;

 private:
  std::string appendfsync_;
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};
