#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// Text a client chose, made safe for a log line: printable ASCII stays as it is, every other
// byte (line breaks, terminal escapes, anything past ASCII) and the backslash become \xHH, so
// one request gives one line and the operator's terminal only ever sees plain characters.
std::string escapeForLog(std::string_view text);

// Lets through at most `perSecond` lines a second, with a burst of as many; what it holds back
// it counts, and the next line let through is told how many were dropped. Safe to call from
// several threads.
class LogLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LogLimiter(double perSecond) : perSecond_(perSecond), tokens_(perSecond) {}

  // True when a line may be written now; `dropped` then holds the lines held back since the
  // last one let through.
  bool admit(uint64_t* dropped, Clock::time_point now = Clock::now());

 private:
  const double perSecond_;
  std::mutex mutex_;
  double tokens_;
  Clock::time_point last_{};
  uint64_t dropped_ = 0;
};

// Writes one line on stderr, through the server's shared limiter, with the time in UTC in
// front; a "N log lines dropped" line first when the limiter held some back. `line` must already
// be safe (escape what a client sent).
void writeLogLine(const std::string& line);

// The same for a problem of the server or its store, prefixed with the program's name.
void logProblem(const std::string& what);
