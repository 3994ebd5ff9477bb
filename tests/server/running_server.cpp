/*
 * Launches the score server program as a child process on a port chosen by the system, and learns
 * that port from the first line the program prints. The constructor builds the arguments, forks
 * with stdout piped back, execs the program and parses that line. The destructor sends SIGTERM and
 * reaps the child. status reads the child's /proc status file for resource figures.
 */
#include "running_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

RunningServer::RunningServer(const std::string& db, const std::vector<std::string>& options,
                             ScoreChecks checks) {
  // Port 0 lets the system pick a free port; the caller's options come after the fixed ones.
  std::vector<std::string> args = {TX_SCORED_PROGRAM, "--port", "0", "--db", db};
  if (checks == ScoreChecks::AllowUnverified) args.push_back("--allow-unverified");
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  // Without a pipe, no child is started: pid_ stays -1 and port_ stays 0, which tests catch by
  // checking port() > 0.
  if (::pipe(out) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(TX_SCORED_PROGRAM, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // "tessellix-scored: listening on 127.0.0.1:PORT"
  FILE* lines = ::fdopen(out[0], "r");
  char line[256] = {};
  // Only the first line is read, and the port is the number after its last colon; if the child
  // prints nothing or exits, port_ stays 0.
  if (lines != nullptr && std::fgets(line, sizeof line, lines) != nullptr) {
    const char* colon = std::strrchr(line, ':');
    if (colon != nullptr) port_ = std::atoi(colon + 1);
  }
  if (lines != nullptr) std::fclose(lines);
}

RunningServer::~RunningServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

long RunningServer::status(const std::string& field) const {
  std::ifstream file("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(file, line);) {
    // The prefix must include the colon, so a field named Vm cannot match a line for VmHWM; strtol
    // skips the whitespace after the colon and stops at a unit such as kB.
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}
