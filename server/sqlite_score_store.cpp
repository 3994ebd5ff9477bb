#include "server/sqlite_score_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/server_log.h"

namespace {

constexpr const char* kCreateRankIndex =
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(mode, score DESC, id)";

int64_t secondsOf(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Resets a prepared statement on every way out, so it is ready for the next use.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path, Clock clock)
    : clock_(std::move(clock)) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + message);
  }
  try {
    // Another process holding the file (a backup) makes a call wait this long, no longer.
    sqlite3_busy_timeout(db_, 1000);
    // Write-ahead logging with the log synced on every commit: a score is acknowledged only once
    // its row would survive a power cut.
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA cache_size=-65536");  // 64 MB: the rank index of a big list stays cached
    execute(
        "CREATE TABLE IF NOT EXISTS scores(id INTEGER PRIMARY KEY, mode INTEGER NOT NULL, "
        "name TEXT NOT NULL, level INTEGER NOT NULL, score INTEGER NOT NULL, "
        "posted INTEGER NOT NULL)");
    execute(kCreateRankIndex);
    execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    insert_ =
        prepare("INSERT INTO scores(mode, name, level, score, posted) VALUES(?1, ?2, ?3, ?4, ?5)");
    top_ = prepare(
        ("SELECT name, level, score FROM scores WHERE mode = ?1 ORDER BY score DESC, id LIMIT " +
         std::to_string(kTopListLength))
            .c_str());

    sqlite3_stmt* purged = prepare("SELECT value FROM settings WHERE key = 'last_purge'");
    const bool known = sqlite3_step(purged) == SQLITE_ROW;
    lastPurge_ = known ? sqlite3_column_int64(purged, 0) : secondsOf(clock_());
    sqlite3_finalize(purged);
    if (!known) {
      execute(("INSERT INTO settings(key, value) VALUES('last_purge', " +
               std::to_string(lastPurge_) + ")")
                  .c_str());
    }
    loadIndexes();
    startCheckpointer(path);
  } catch (...) {
    sqlite3_finalize(insert_);
    sqlite3_finalize(top_);
    sqlite3_close(db_);
    throw;
  }
}

SqliteScoreStore::~SqliteScoreStore() {
  stopCheckpointer();
  sqlite3_finalize(insert_);
  sqlite3_finalize(top_);
  sqlite3_close(db_);
}

void SqliteScoreStore::startCheckpointer(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    return;  // the main connection then checkpoints by itself
  }
  sqlite3_busy_timeout(checkpointDb_, 1000);
  sqlite3_wal_autocheckpoint(db_, 0);
  checkpointer_ = std::thread([this] {
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(250),
                                     [this] { return checkpointStopping_; })) {
      lock.unlock();
      sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
      lock.lock();
    }
  });
}

void SqliteScoreStore::stopCheckpointer() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
  sqlite3_close(checkpointDb_);
  checkpointDb_ = nullptr;
}

void SqliteScoreStore::execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

sqlite3_stmt* SqliteScoreStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db_));
  }
  return statement;
}

void SqliteScoreStore::loadIndexes() {
  for (RankIndex& rank : ranks_) rank.clear();
  sqlite3_stmt* all = prepare("SELECT mode, id, score FROM scores");
  while (sqlite3_step(all) == SQLITE_ROW) {
    const int mode = sqlite3_column_int(all, 0);
    if (!isGameMode(mode)) continue;
    ranks_[mode - 1].insert(static_cast<uint32_t>(sqlite3_column_int64(all, 2)),
                            sqlite3_column_int64(all, 1));
  }
  sqlite3_finalize(all);
}

void SqliteScoreStore::purgeIfDue() {
  const int64_t now = secondsOf(clock_());
  if (now - lastPurge_ < kPurgeIntervalSeconds) return;
  const std::string sql =
      "BEGIN; DELETE FROM scores; UPDATE settings SET value = " + std::to_string(now) +
      " WHERE key = 'last_purge'; COMMIT;";
  try {
    execute(sql.c_str());
  } catch (const std::runtime_error& e) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Tried again with the next submission; the list and its indexes still agree.
    logProblem(std::string("the weekly purge failed: ") + e.what());
    return;
  }
  lastPurge_ = now;
  for (RankIndex& rank : ranks_) rank.clear();
  for (auto& top : topCache_) top.reset();
}

bool SqliteScoreStore::insertRow(const Submission& submission, int64_t posted, int64_t* id) {
  StatementUse use(insert_);
  sqlite3_bind_int(insert_, 1, submission.mode);
  sqlite3_bind_text(insert_, 2, submission.name.data(), static_cast<int>(submission.name.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(insert_, 3, submission.level);
  sqlite3_bind_int64(insert_, 4, submission.score);
  sqlite3_bind_int64(insert_, 5, posted);
  if (sqlite3_step(insert_) != SQLITE_DONE) return false;
  *id = sqlite3_last_insert_rowid(db_);
  return true;
}

std::vector<ListedScore> SqliteScoreStore::topOf(int mode) {
  std::vector<ListedScore> top;
  StatementUse use(top_);
  sqlite3_bind_int(top_, 1, mode);
  int step = SQLITE_ROW;
  while (top.size() < kTopListLength && (step = sqlite3_step(top_)) == SQLITE_ROW) {
    ListedScore row;
    const unsigned char* name = sqlite3_column_text(top_, 0);
    row.name = name ? reinterpret_cast<const char*>(name) : "";
    row.level = sqlite3_column_int(top_, 1);
    row.score = static_cast<uint32_t>(sqlite3_column_int64(top_, 2));
    top.push_back(std::move(row));
  }
  // A read that failed is a failure, not a short list.
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    throw StoreUnavailable(std::string("cannot read a list: ") + sqlite3_errmsg(db_));
  }
  return top;
}

std::optional<SubmitResult> SqliteScoreStore::submit(const Submission& submission) {
  if (!isGameMode(submission.mode)) return std::nullopt;
  std::lock_guard lock(mutex_);
  purgeIfDue();
  int64_t id = 0;
  if (!insertRow(submission, secondsOf(clock_()), &id)) {
    throw StoreUnavailable(std::string("cannot store a score: ") + sqlite3_errmsg(db_));
  }
  RankIndex& rank = ranks_[submission.mode - 1];
  rank.insert(submission.score, id);

  SubmitResult result;
  result.position = rank.positionOf(submission.score, id);
  auto& top = topCache_[submission.mode - 1];
  if (!top) {
    top = topOf(submission.mode);  // already holds the new row
  } else if (result.position <= kTopListLength) {
    top->insert(top->begin() + (result.position - 1),
                ListedScore{submission.name, submission.level, submission.score});
    if (top->size() > kTopListLength) top->pop_back();
  }
  result.top = *top;
  result.modeCount = rank.size();
  result.purgeDate = formatPurgeDate(lastPurge_);
  return result;
}

bool SqliteScoreStore::insertMany(const std::vector<Submission>& submissions) {
  std::lock_guard lock(mutex_);
  purgeIfDue();
  const int64_t now = secondsOf(clock_());
  std::vector<std::pair<int, int64_t>> ids;
  ids.reserve(submissions.size());
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // A big batch goes in faster without the ranking index, which is then built once, sorted.
  const bool rebuildIndex = submissions.size() >= 10000;
  if (rebuildIndex && sqlite3_exec(db_, "DROP INDEX IF EXISTS scores_by_rank", nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  for (const Submission& submission : submissions) {
    int64_t id = 0;
    if (!isGameMode(submission.mode) || !insertRow(submission, now, &id)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    ids.emplace_back(submission.mode, id);
  }
  if ((rebuildIndex &&
       sqlite3_exec(db_, kCreateRankIndex, nullptr, nullptr, nullptr) != SQLITE_OK) ||
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  for (size_t i = 0; i < submissions.size(); ++i) {
    ranks_[ids[i].first - 1].insert(submissions[i].score, ids[i].second);
  }
  for (auto& top : topCache_) top.reset();
  // Fold the batch into the database file now rather than under the next submissions.
  if (rebuildIndex) {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  return true;
}

int64_t SqliteScoreStore::count(int mode) {
  if (!isGameMode(mode)) return 0;
  std::lock_guard lock(mutex_);
  return ranks_[mode - 1].size();
}

std::vector<ListedScore> SqliteScoreStore::top(int mode) {
  if (!isGameMode(mode)) return {};
  std::lock_guard lock(mutex_);
  purgeIfDue();
  auto& cached = topCache_[mode - 1];
  if (!cached) cached = topOf(mode);
  return *cached;
}

void SqliteScoreStore::setSyncEachCommit(bool sync) {
  std::lock_guard lock(mutex_);
  execute(sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

bool SqliteScoreStore::healthy() {
  std::lock_guard lock(mutex_);
  // A real write, committed and synced like a submission: it fails on a full disk, a file
  // made read-only or a file system remounted read-only.
  const std::string sql = "INSERT OR REPLACE INTO settings(key, value) VALUES('health_checked', " +
                          std::to_string(secondsOf(clock_())) + ")";
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreUnavailable("the database cannot be written: " + message);
  }
  return true;
}

std::string SqliteScoreStore::lastPurgeDate() {
  std::lock_guard lock(mutex_);
  return formatPurgeDate(lastPurge_);
}
