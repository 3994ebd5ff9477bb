#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Which scores the server program stores: most tests send scores as a client without game
// records does, so they run it with --allow-unverified; the tests of the checks run it as
// installed, storing only the scores whose records prove them.
enum class ScoreChecks { AllowUnverified, RecordsOnly };

// Runs the tessellix-scored program on a free port of 127.0.0.1, as the README starts it, with
// extra options if given, and stops it again.
class RunningServer {
 public:
  explicit RunningServer(const std::string& db, const std::vector<std::string>& options = {},
                         ScoreChecks checks = ScoreChecks::AllowUnverified);
  ~RunningServer();
  RunningServer(const RunningServer&) = delete;
  RunningServer& operator=(const RunningServer&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }

  // A line of /proc/PID/status as a number ("Threads", "VmHWM" in kB, ...); -1 if absent.
  long status(const std::string& field) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
