#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A one-connection-at-a-time server on 127.0.0.1 (ephemeral port) that reads a whole request
// and answers it with prepared bytes, or with nothing until it is stopped.
class CraftedReplyServer {
 public:
  CraftedReplyServer();
  ~CraftedReplyServer();
  CraftedReplyServer(const CraftedReplyServer&) = delete;
  CraftedReplyServer& operator=(const CraftedReplyServer&) = delete;

  int port() const { return port_; }
  // The bytes sent to every following connection; silent() sends nothing and keeps the
  // connection open until the server is stopped.
  void setReply(std::string bytes);
  void setSilent();
  // The last request received, and how many have arrived.
  std::string lastRequest();
  int requestCount();

 private:
  void serve();
  void handle(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::string reply_;
  bool silent_ = false;
  std::string lastRequest_;
  int requestCount_ = 0;
  std::thread thread_;
};
