#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/rank_index.h"
#include "server/submission_decoder.h"

struct sqlite3;
struct sqlite3_stmt;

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
  std::string purgeDate;         // the last purge as "DD-Mon-YYYY"
};

// The scores in SQLite, one table for the three modes, and one RankIndex a mode kept in step
// with it: a score enters its index only after its row is committed, and a purge empties both.
// The whole list is purged when a week has passed since the last purge. All operations are
// safe to call from several threads at once.
class ScoreStore {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Opens (or creates) the database. Throws std::runtime_error when it cannot.
  explicit ScoreStore(const std::string& path, Clock clock = std::chrono::system_clock::now);
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Stores the score and returns the list around it; nothing when the database failed (then
  // nothing was stored).
  std::optional<SubmitResult> submit(const Submission& submission);
  // Stores many scores in one transaction (seeding); false when it failed and nothing changed.
  bool insertMany(const std::vector<Submission>& submissions);
  int64_t count(int mode) const;
  // The mode's best 20, best first (empty for a mode outside 1 to 3).
  std::vector<ListedScore> top(int mode);
  // The last purge as "DD-Mon-YYYY".
  std::string lastPurgeDate() const;

 private:
  void execute(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  void loadIndexes();
  void startCheckpointer(const std::string& path);
  void stopCheckpointer();
  void purgeIfDue();
  bool insertRow(const Submission& submission, int64_t posted, int64_t* id);
  std::vector<ListedScore> topOf(int mode);

  mutable std::mutex mutex_;
  Clock clock_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  int64_t lastPurge_ = 0;  // seconds since the epoch
  std::array<RankIndex, 3> ranks_;
  // The best 20 of each mode, read from the table when first needed and then kept up to date
  // from the rank of each new score; emptied by a purge or a bulk insert.
  std::array<std::optional<std::vector<ListedScore>>, 3> topCache_;

  // Copying the write-ahead log back into the database (and syncing it) happens on a thread of
  // its own with its own connection, so no submission waits for it.
  sqlite3* checkpointDb_ = nullptr;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool checkpointStopping_ = false;
  std::thread checkpointer_;
};

// "DD-Mon-YYYY" (11 characters) for a time in seconds since the epoch, in UTC.
std::string formatPurgeDate(int64_t secondsSinceEpoch);
