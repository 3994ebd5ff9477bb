/*
 * Starts and stops a real redis-server child process for tests and sends it single commands
 * through hiredis. The constructor picks a free loopback port and a temporary folder, then start
 * forks and execs the server with append-only persistence and polls PING until it answers. stop
 * sends SIGTERM and reaps the child. command and listCommand each open a fresh connection through
 * runCommand, so they keep working across a stop and a restart on the same port and folder.
 */
#include "redis_fixture.h"

#include "tests/support/loopback_port.h"

#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

RedisProcess::RedisProcess(const std::string& appendfsync)
    : appendfsync_(appendfsync), port_(freeLoopbackPort()) {
  // The folder name joins this process id and the port, so separate fixtures get separate data
  // files; it is wiped first so a leftover append-only file cannot preload data.
  folder_ = (std::filesystem::temp_directory_path() /
             ("tx_redis_" + std::to_string(::getpid()) + "_" + std::to_string(port_)))
                .string();
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  start();
}

RedisProcess::~RedisProcess() {
  stop();
  std::error_code ignored;
  // The error_code overload keeps a removal failure from throwing out of the destructor.
  std::filesystem::remove_all(folder_, ignored);
}

bool RedisProcess::start() {
  // If a child is already running, start returns without forking a second server.
  if (pid_ > 0) return true;
  const std::string port = std::to_string(port_);
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only stdout is silenced, so stderr still reaches the test output; if exec fails, the child
    // exits with 127 instead of running the parent's test code.
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, STDOUT_FILENO);
    ::execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--dir",
             folder_.c_str(), "--save", "", "--appendonly", "yes", "--appendfsync",
             appendfsync_.c_str(), "--daemonize", "no", "--protected-mode", "no", nullptr);
    ::_exit(127);
  }
  // Polls up to 200 times at 25 ms intervals, about five seconds, each time over a new connection;
  // a false return leaves pid_ set, so stop still kills the child.
  for (int i = 0; i < 200; ++i) {
    if (command("PING") == "PONG") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

void RedisProcess::stop() {
  // Resetting pid_ after reaping makes stop idempotent and lets a later start fork afresh.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

namespace {

// Runs one command and hands its reply to `read` (nullptr when there was none).
template <typename Read>
void runCommand(int port, const std::string& words, Read read) {
  // Each call connects anew with a one-second timeout, so a stopped server yields a quick null
  // reply instead of a hang.
  redisContext* connection = redisConnectWithTimeout("127.0.0.1", port, timeval{1, 0});
  if (connection == nullptr || connection->err != 0) {
    if (connection != nullptr) redisFree(connection);
    read(nullptr);
    return;
  }
  std::vector<std::string> parts;
  std::istringstream split(words);
  // Words are split on whitespace and sent as separate arguments, so no single argument can
  // contain a space.
  for (std::string word; split >> word;) parts.push_back(word);
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& part : parts) {
    argv.push_back(part.c_str());
    lengths.push_back(part.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(connection, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  read(reply);
  if (reply != nullptr) freeReplyObject(reply);
  redisFree(connection);
}

}  // namespace

std::string RedisProcess::command(const std::string& words) const {
  std::string text;
  runCommand(port_, words, [&text](const redisReply* reply) {
    if (reply == nullptr) return;
    // Integer replies become decimal text; status, string and error replies all give their str, so
    // the returned text alone cannot tell an error from a value.
    if (reply->type == REDIS_REPLY_INTEGER) {
      text = std::to_string(reply->integer);
    } else if (reply->str != nullptr) {
      text.assign(reply->str, reply->len);
    }
  });
  return text;
}

std::vector<std::string> RedisProcess::listCommand(const std::string& words) const {
  std::vector<std::string> items;
  runCommand(port_, words, [&items](const redisReply* reply) {
    // Any reply that is not an array, errors included, leaves the list empty.
    if (reply == nullptr || reply->type != REDIS_REPLY_ARRAY) return;
    for (size_t i = 0; i < reply->elements; ++i)
      items.emplace_back(reply->element[i]->str, reply->element[i]->len);
  });
  return items;
}
