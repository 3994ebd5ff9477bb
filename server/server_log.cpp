/*
 * Escapes client text for the log, rate-limits log lines with one token bucket shared by the whole
 * process, and writes each admitted line to stderr behind a UTC timestamp. writeLogLine asks the
 * shared limiter first, then puts a count of the lines dropped since the last admitted one in
 * front.
 */
#include "server/server_log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

std::string escapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Example: 'A' stays as it is, a newline (0x0a) becomes \x0a, and the backslash itself becomes
    // \x5c, so an escape in the log can never be one the client typed.
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

bool LogLimiter::admit(uint64_t* dropped, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first call finds last_ unset and spends from the full starting bucket; later calls refill
  // perSecond_ tokens a second, capped at perSecond_, and a clock that steps back adds nothing.
  if (last_ != Clock::time_point{}) {
    const double seconds = std::chrono::duration<double>(now - last_).count();
    tokens_ = std::min(perSecond_, tokens_ + std::max(0.0, seconds) * perSecond_);
  }
  last_ = now;
  if (tokens_ < 1.0) {
    ++dropped_;
    return false;
  }
  tokens_ -= 1.0;
  *dropped = dropped_;
  dropped_ = 0;
  return true;
}

namespace {

// Enough for every request of a busy day; a flood is summarised instead of drowning the log
// (and the disk under it).
LogLimiter& sharedLimiter() {
  static LogLimiter limiter(200.0);
  return limiter;
}

std::string timeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return when;
}

}  // namespace

void writeLogLine(const std::string& line) {
  uint64_t dropped = 0;
  if (!sharedLimiter().admit(&dropped)) return;
  const std::string when = timeNow();
  // One write a line, so that lines from several threads never interleave.
  std::string text;
  if (dropped > 0) {
    text +=
        when + " tessellix-scored: " + std::to_string(dropped) + " log lines dropped under load\n";
  }
  text += when + " " + line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void logProblem(const std::string& what) {
  writeLogLine("tessellix-scored: " + what);
}
