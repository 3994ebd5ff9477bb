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
#include "server/score_store.h"

struct sqlite3;
struct sqlite3_stmt;

// The scores in SQLite, one table for the three modes, and one RankIndex a mode kept in step
// with it: a score enters its index only after its row is committed, and a purge empties both.
// The whole list is purged when a week has passed since the last purge. All operations are
// safe to call from several threads at once.
//
// Another connection may change the file while a store has it open (the operator's commands,
// or rows written or deleted by hand): each operation first asks SQLite whether anything else
// committed since it last looked, and if so takes the rows deleted since out of its indexes (a
// trigger logs every deleted row with its score), adds the rows with ids above any it has seen,
// and reads the purge date, the bans and the best twenty again. A row's score changed in place
// by hand is not noticed until the server restarts; one server a database file.
//
// The daily tables live in a table of their own, ranked by an index on date, mode and rank
// (sqlite_daily_tables.cpp); the weekly purge and the removals log do not touch it.
class SqliteScoreStore : public ScoreStore {
 public:
  // Opens (or creates) the database. Throws std::runtime_error when it cannot.
  explicit SqliteScoreStore(const std::string& path, Clock clock = std::chrono::system_clock::now);
  ~SqliteScoreStore() override;
  SqliteScoreStore(const SqliteScoreStore&) = delete;
  SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

  // Stores the score with its origin, synced to the disk, and returns the list around it.
  // Throws StoreUnavailable with SQLite's message when the database failed (then nothing was
  // stored).
  std::optional<SubmitResult> submit(const Submission& submission,
                                     const SubmissionOrigin& origin = {}) override;
  // Stores many scores in one transaction; false when it failed and nothing changed.
  bool insertMany(const std::vector<Submission>& submissions) override;
  int64_t count(int mode) override;
  std::vector<ListedScore> top(int mode) override;
  std::string lastPurgeDate() override;
  // Writes to the database; throws StoreUnavailable with SQLite's message when it cannot.
  bool healthy() override;
  // Whether each commit syncs the write-ahead log before it returns (the default), or leaves
  // the syncing to the checkpoints, as a benchmark's baseline: then a power cut can lose the
  // last acknowledged scores.
  void setSyncEachCommit(bool sync);
  std::vector<StoredScore> rows(int mode, int64_t limit) override;
  // Throws std::runtime_error when the database failed (then nothing was removed).
  int64_t remove(const std::vector<int64_t>& ids) override;
  bool ban(const Ban& ban) override;
  bool unban(const Ban& ban) override;
  std::vector<Ban> bans() override;
  std::optional<SubmitResult> submitDaily(int32_t date, int32_t oldestKept,
                                          const Submission& submission,
                                          const SubmissionOrigin& origin = {}) override;
  std::vector<ListedScore> dailyTop(int32_t date, int mode) override;
  int64_t dailyCount(int32_t date, int mode) override;
  std::vector<int32_t> dailyDates() override;

 private:
  void execute(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  void loadIndexes();
  void startCheckpointer(const std::string& path);
  void stopCheckpointer();
  void purgeIfDue();
  bool insertRow(const Submission& submission, const SubmissionOrigin& origin, int64_t posted,
                 int64_t* id);
  void catchUp();
  int64_t dataVersion();
  int64_t readLastPurge();
  void loadBans();
  void createDailyTable();
  std::vector<ListedScore> dailyTopOf(int32_t date, int mode);
  int64_t dailyCountOf(int32_t date, int mode);
  std::vector<ListedScore> topOf(int mode);

  mutable std::mutex mutex_;
  Clock clock_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  sqlite3_stmt* version_ = nullptr;
  int64_t knownVersion_ = 0;  // the database's data version when this store last caught up
  int64_t lastRemoval_ = 0;   // the last entry of the removals log taken into the indexes
  int64_t maxSeenId_ = 0;     // the highest row id in the indexes
  std::vector<Ban> bans_;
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
