#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/submission_decoder.h"

struct ListedScore {
  std::string name;
  int level = 0;
  uint32_t score = 0;
};

// What a stored submission answers with.
struct SubmitResult {
  std::vector<ListedScore> top;  // the mode's best, at most 20, best first
  int64_t position = 0;          // the new score's place in the mode's whole list, from 1
  int64_t modeCount = 0;         // scores stored for the mode
  std::string purgeDate;         // the last purge as "DD-Mon-YYYY"; a daily table's day
  bool daily = false;            // the list is a daily table
};

// Who sent a submission and how it can be checked again: kept with its row until the purge.
struct SubmissionOrigin {
  std::string address;  // the client address as the server resolved it
  std::string record;   // the game's record in its text form; empty when it came without one
};

// A stored row as the operator sees it.
struct StoredScore {
  int64_t id = 0;  // unique within the store
  int mode = 1;
  std::string name;
  int level = 0;
  uint32_t score = 0;
  int64_t posted = 0;  // when it was stored, in seconds since the epoch
  std::string address;
  std::string record;
};

// A sender whose submissions are refused: a name, or an address or range ("ADDRESS/BITS").
struct Ban {
  enum class Kind { Name, Address };
  Kind kind = Kind::Name;
  std::string value;
  bool operator==(const Ban&) const = default;
};

// The store cannot be reached at the moment (its server is down or too slow): nothing was
// stored, and a later call may well succeed.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the scores live. One list a mode, best first: a higher score ranks first, and of equal
// scores the earlier submission. The whole list is purged when a week has passed since the last
// purge. All operations are safe to call from several threads at once; any of them may throw
// StoreUnavailable.
class ScoreStore {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  virtual ~ScoreStore() = default;

  // Stores the score with its origin and returns the list around it; nothing when the store
  // refused or failed (then nothing was stored).
  virtual std::optional<SubmitResult> submit(const Submission& submission,
                                             const SubmissionOrigin& origin = {}) = 0;
  // Stores many scores (seeding); false when it failed.
  virtual bool insertMany(const std::vector<Submission>& submissions) = 0;
  virtual int64_t count(int mode) = 0;
  // The mode's best 20, best first (empty for a mode outside 1 to 3).
  virtual std::vector<ListedScore> top(int mode) = 0;
  // The last purge as "DD-Mon-YYYY".
  virtual std::string lastPurgeDate() = 0;
  // True when the store answers now (and can store a score); may throw StoreUnavailable with
  // the store's own message instead of answering false.
  virtual bool healthy() = 0;
  // Counts one submission of `client` in the current minute in a store that several server
  // instances share, and returns the count so far; nothing when the store keeps no such counts
  // (then each instance counts in its own process).
  virtual std::optional<int64_t> countSubmission(const std::string& client) {
    (void)client;
    return std::nullopt;
  }

  // The operator's view. Every change below is seen by a server running on the same store at
  // its next request.
  // The mode's rows best first: the first `limit`, or all of them when limit is 0.
  virtual std::vector<StoredScore> rows(int mode, int64_t limit) = 0;
  // Removes the rows with these ids; returns how many there were.
  virtual int64_t remove(const std::vector<int64_t>& ids) = 0;
  // Adds or lifts a ban; false when the store failed.
  virtual bool ban(const Ban& ban) = 0;
  virtual bool unban(const Ban& ban) = 0;
  virtual std::vector<Ban> bans() = 0;

  // The daily tables: one for each date (yyyymmdd) and mode, beside the weekly lists and left
  // alone by their purge. Stores a daily game's score in its date's table of its mode, first
  // removing the tables of dates before `oldestKept`, and returns that table around the score
  // (purgeDate then carries the day). Nothing when the mode is not a game mode.
  virtual std::optional<SubmitResult> submitDaily(int32_t date, int32_t oldestKept,
                                                  const Submission& submission,
                                                  const SubmissionOrigin& origin = {}) = 0;
  // The best 20 of a date's table of the mode, best first, and its size.
  virtual std::vector<ListedScore> dailyTop(int32_t date, int mode) = 0;
  virtual int64_t dailyCount(int32_t date, int mode) = 0;
  // The dates that have a table, latest first.
  virtual std::vector<int32_t> dailyDates() = 0;
};

// Opens the store a command line names: "sqlite:FILE", or "redis://HOST:PORT[/DB]". Throws
// std::runtime_error for a bad name or a database file that cannot be opened.
// `redisCredentialsFile`, when not empty, names the file of the user and password for Redis.
std::unique_ptr<ScoreStore> openScoreStore(const std::string& spec,
                                           ScoreStore::Clock clock = std::chrono::system_clock::now,
                                           const std::string& redisCredentialsFile = "");

// "DD-Mon-YYYY" (11 characters) for a time in seconds since the epoch, in UTC.
std::string formatPurgeDate(int64_t secondsSinceEpoch);

// How long a list lasts between purges, and how many of its best a reply carries.
inline constexpr int64_t kPurgeIntervalSeconds = 7 * 24 * 60 * 60;
inline constexpr int kTopListLength = 20;

// The game modes a score can be kept under: 1 to kModeCount.
inline constexpr int kModeCount = 3;
inline constexpr bool isGameMode(int mode) {
  return mode >= 1 && mode <= kModeCount;
}
