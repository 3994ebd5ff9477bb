/*
 * Keeps the weekly lists in an SQLite file and, in memory, one rank index and one cached top list
 * for each mode, so that a position and a count need no table scan. Each public call takes mutex_;
 * catchUp then compares the file's data_version with the last one seen. When another connection
 * has committed, it replays the removals log and reads the rows added since, or reloads everything
 * after a purge made elsewhere. purgeIfDue empties the list once a week has passed. A second
 * connection on its own thread checkpoints the write-ahead log.
 */
#include "server/sqlite_score_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

#include "server/server_log.h"

namespace {

// Shared by the constructor and insertMany; for a big batch insertMany drops the index and
// recreates it from this same text.
constexpr const char* kCreateRankIndex =
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(mode, score DESC, id)";

const char* kindText(Ban::Kind kind) {
  return kind == Ban::Kind::Name ? "name" : "address";
}

// Whole seconds since the epoch, truncated toward zero by duration_cast.
int64_t secondsOf(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Resets a prepared statement on every way out, so it is ready for the next use.
class StatementUse {
 public:
  // For the statements prepared once in the constructor (insert_, top_, version_); statements
  // prepared for a single call are finalized instead.
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  // Resetting lets the statement run again, and clearing the bindings drops the SQLITE_STATIC
  // pointers into strings that do not outlive the call.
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
  // SQLITE_OPEN_CREATE makes a new, empty file when none exists; the schema below is then created
  // from scratch.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // A failed open can still hand back a handle that carries the error message, and that handle
    // must be closed; a null handle means none could be allocated.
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
        "posted INTEGER NOT NULL, address TEXT NOT NULL DEFAULT '', "
        "record TEXT NOT NULL DEFAULT '')");
    // A database from before rows kept their sender and record gains the two columns.
    for (const char* column : {"address", "record"}) {
      sqlite3_exec(
          db_,
          (std::string("ALTER TABLE scores ADD COLUMN ") + column + " TEXT NOT NULL DEFAULT ''")
              .c_str(),
          nullptr, nullptr, nullptr);  // fails harmlessly when the column is there
    }
    // Created after the column migration; IF NOT EXISTS makes it a no-op on an existing file.
    execute(kCreateRankIndex);
    // settings holds 'last_purge', 'health_checked', and the 'purging' marker, which exists only
    // while a purge runs.
    execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    // The trigger below fills this log. AUTOINCREMENT keeps seq increasing even after the purge
    // empties the log, so lastRemoval_ can mark how far this store has read.
    execute(
        "CREATE TABLE IF NOT EXISTS removals(seq INTEGER PRIMARY KEY AUTOINCREMENT, "
        "id INTEGER NOT NULL, mode INTEGER NOT NULL, score INTEGER NOT NULL)");
    // Every deleted row is logged with its score, whoever deletes it (the operator's command, a
    // hand-written statement), so that a running server takes it out of its index without a
    // scan; the weekly purge alone is not logged.
    execute(
        "CREATE TRIGGER IF NOT EXISTS scores_removed AFTER DELETE ON scores "
        "WHEN NOT EXISTS (SELECT 1 FROM settings WHERE key = 'purging') BEGIN "
        "INSERT INTO removals(id, mode, score) VALUES(old.id, old.mode, old.score); END");
    // The (kind, value) key makes a repeated ban a no-op under the INSERT OR IGNORE in ban().
    execute(
        "CREATE TABLE IF NOT EXISTS bans(kind TEXT NOT NULL, value TEXT NOT NULL, "
        "PRIMARY KEY(kind, value))");
    createDailyTable();
    // Prepared once and reused through StatementUse; the top query's limit is written into the SQL
    // text from kTopListLength.
    insert_ = prepare(
        "INSERT INTO scores(mode, name, level, score, posted, address, record) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    top_ = prepare(
        ("SELECT name, level, score FROM scores WHERE mode = ?1 ORDER BY score DESC, id LIMIT " +
         std::to_string(kTopListLength))
            .c_str());
    // data_version changes when another connection commits to the file, but not on this
    // connection's own commits; catchUp uses it to skip all reloading when nothing changed
    // elsewhere.
    version_ = prepare("PRAGMA data_version");

    // A new file has no last_purge row, so the clock's current time is stored as the start of the
    // first week.
    const int64_t purged = readLastPurge();
    lastPurge_ = purged >= 0 ? purged : secondsOf(clock_());
    if (purged < 0) {
      execute(("INSERT INTO settings(key, value) VALUES('last_purge', " +
               std::to_string(lastPurge_) + ")")
                  .c_str());
    }
    // Read before the indexes are loaded, so a change committed in between is at worst read again
    // by the next catchUp, never missed.
    knownVersion_ = dataVersion();
    loadBans();
    loadIndexes();
    startCheckpointer(path);
  } catch (...) {
    sqlite3_finalize(insert_);
    sqlite3_finalize(top_);
    sqlite3_finalize(version_);
    sqlite3_close(db_);
    throw;
  }
}

// The checkpointer thread is stopped and joined before the main connection is closed.
SqliteScoreStore::~SqliteScoreStore() {
  stopCheckpointer();
  sqlite3_finalize(insert_);
  sqlite3_finalize(top_);
  sqlite3_finalize(version_);
  sqlite3_close(db_);
}

void SqliteScoreStore::startCheckpointer(const std::string& path) {
  // Opened without SQLITE_OPEN_CREATE, because the main connection has already created the file.
  if (sqlite3_open_v2(path.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    // Automatic checkpoints then stay on, because turning them off below is reached only when this
    // open succeeds.
    return;  // the main connection then checkpoints by itself
  }
  sqlite3_busy_timeout(checkpointDb_, 1000);
  // Turns off the main connection's automatic checkpoints, so commits made under mutex_ no longer
  // pay for folding the log into the file.
  sqlite3_wal_autocheckpoint(db_, 0);
  checkpointer_ = std::thread([this] {
    std::unique_lock lock(checkpointMutex_);
    // With a predicate, wait_for returns true only once checkpointStopping_ is set, so a
    // checkpoint runs about every 250 ms until stopCheckpointer.
    while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(250),
                                     [this] { return checkpointStopping_; })) {
      // The lock is released around the checkpoint so that stopCheckpointer can set the flag
      // without waiting; a passive checkpoint copies what it can without waiting for readers or
      // writers.
      lock.unlock();
      sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
      lock.lock();
    }
  });
}

void SqliteScoreStore::stopCheckpointer() {
  // Not joinable when the checkpoint connection could not be opened, and then there is nothing to
  // stop.
  if (!checkpointer_.joinable()) return;
  {
    // Setting the flag under checkpointMutex_ means the waiting thread cannot miss it between its
    // check and its wait.
    std::lock_guard lock(checkpointMutex_);
    checkpointStopping_ = true;
  }
  checkpointWake_.notify_all();
  checkpointer_.join();
  sqlite3_close(checkpointDb_);
  checkpointDb_ = nullptr;
}

// Runs one or more statements that return no rows; any error throws std::runtime_error with
// SQLite's message, and callers inside a transaction answer it with ROLLBACK.
void SqliteScoreStore::execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(message);
  }
}

// Throws std::runtime_error on a bad statement; the caller owns what is returned and must finalize
// it.
sqlite3_stmt* SqliteScoreStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db_));
  }
  return statement;
}

// Rebuilds every mode's rank index from the whole table, and records maxSeenId_ and lastRemoval_
// as the points catchUp reads on from.
void SqliteScoreStore::loadIndexes() {
  for (RankIndex& rank : ranks_) rank.clear();
  maxSeenId_ = 0;
  // The rows and the end of the removals log from one snapshot of the file.
  execute("BEGIN");
  sqlite3_stmt* all = prepare("SELECT mode, id, score FROM scores");
  while (sqlite3_step(all) == SQLITE_ROW) {
    const int64_t id = sqlite3_column_int64(all, 1);
    // maxSeenId_ counts rows of every mode, including rows outside the game modes that get no
    // index, so catchUp never reads them again as new.
    maxSeenId_ = std::max(maxSeenId_, id);
    const int mode = sqlite3_column_int(all, 0);
    if (!isGameMode(mode)) continue;
    ranks_[mode - 1].insert(static_cast<uint32_t>(sqlite3_column_int64(all, 2)), id);
  }
  sqlite3_finalize(all);
  sqlite3_stmt* removals = prepare("SELECT COALESCE(MAX(seq), 0) FROM removals");
  // COALESCE turns an empty log into 0, so the next catchUp reads every seq above 0.
  if (sqlite3_step(removals) == SQLITE_ROW) lastRemoval_ = sqlite3_column_int64(removals, 0);
  sqlite3_finalize(removals);
  execute("COMMIT");
}

// When the step fails, the version already known is returned, which makes catchUp treat the file
// as unchanged.
int64_t SqliteScoreStore::dataVersion() {
  StatementUse use(version_);
  return sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : knownVersion_;
}

int64_t SqliteScoreStore::readLastPurge() {
  sqlite3_stmt* purged = prepare("SELECT value FROM settings WHERE key = 'last_purge'");
  // -1 stands for a missing last_purge row, which the constructor and catchUp test for.
  const int64_t last = sqlite3_step(purged) == SQLITE_ROW ? sqlite3_column_int64(purged, 0) : -1;
  sqlite3_finalize(purged);
  return last;
}

void SqliteScoreStore::loadBans() {
  std::vector<Ban> bans;
  // kind = 'address' sorts as 0 for names and 1 for addresses, so name bans come first, and each
  // kind is ordered by value.
  sqlite3_stmt* all = prepare("SELECT kind, value FROM bans ORDER BY kind = 'address', value");
  while (sqlite3_step(all) == SQLITE_ROW) {
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    // Rows with a NULL kind or value are skipped; any kind other than "name" is read as an address
    // ban.
    if (kind == nullptr || value == nullptr) continue;
    bans.push_back(Ban{std::string(kind) == "name" ? Ban::Kind::Name : Ban::Kind::Address, value});
  }
  sqlite3_finalize(all);
  // Replaced whole, so a ban lifted by another connection also leaves bans_.
  bans_ = std::move(bans);
}

void SqliteScoreStore::catchUp() {
  const int64_t version = dataVersion();
  if (version == knownVersion_) return;
  knownVersion_ = version;
  try {
    const int64_t purged = readLastPurge();
    // A different last_purge means the table was emptied elsewhere, so the removals log and
    // maxSeenId_ no longer describe it.
    if (purged >= 0 && purged != lastPurge_) {
      // Another server purged the file: whatever is left is read afresh.
      loadIndexes();
      lastPurge_ = purged;
    } else {
      execute("BEGIN");
      // Rows deleted since: they leave the indexes one by one, with no scan of the table.
      sqlite3_stmt* removed =
          prepare("SELECT seq, id, mode, score FROM removals WHERE seq > ?1 ORDER BY seq");
      sqlite3_bind_int64(removed, 1, lastRemoval_);
      while (sqlite3_step(removed) == SQLITE_ROW) {
        // lastRemoval_ moves forward row by row, so log entries already applied are never read
        // again.
        lastRemoval_ = sqlite3_column_int64(removed, 0);
        const int mode = sqlite3_column_int(removed, 2);
        if (!isGameMode(mode)) continue;
        ranks_[mode - 1].erase(static_cast<uint32_t>(sqlite3_column_int64(removed, 3)),
                               sqlite3_column_int64(removed, 1));
      }
      sqlite3_finalize(removed);
      // Rows added since by another connection: above every id this store has seen, or on the
      // id of a deleted row (a table without AUTOINCREMENT gives the highest ids again once
      // they are deleted, and every deleted row is in the log). A row already in its index
      // is put in again to no effect.
      sqlite3_stmt* added = prepare(
          "SELECT id, mode, score FROM scores WHERE id > ?1 UNION ALL SELECT s.id, s.mode, "
          "s.score FROM removals r JOIN scores s ON s.id = r.id");
      sqlite3_bind_int64(added, 1, maxSeenId_);
      while (sqlite3_step(added) == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(added, 0);
        // Raising maxSeenId_ keeps the next catchUp from finding these rows again through the id
        // bound of the query.
        maxSeenId_ = std::max(maxSeenId_, id);
        const int mode = sqlite3_column_int(added, 1);
        if (!isGameMode(mode)) continue;
        ranks_[mode - 1].insert(static_cast<uint32_t>(sqlite3_column_int64(added, 2)), id);
      }
      sqlite3_finalize(added);
      execute("COMMIT");
    }
    // Bans are read again whenever the version has changed, since another connection may have
    // added or lifted one.
    loadBans();
  } catch (const std::runtime_error&) {
    // Closes whichever read transaction was open; StoreUnavailable is a runtime_error as well, so
    // it is caught here too.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    knownVersion_ = -1;  // no data version is negative: look again at the next operation
  }
  // Every cached top list is dropped whenever the version changed, even when only bans did, so the
  // next read queries the table.
  for (auto& top : topCache_) top.reset();
}

void SqliteScoreStore::purgeIfDue() {
  const int64_t now = secondsOf(clock_());
  // Example: with the last purge at time t, the first call at t + 604800 or later purges.
  if (now - lastPurge_ < kPurgeIntervalSeconds) return;
  // While the 'purging' row exists, the trigger logs none of the deleted rows. The log is then
  // emptied and last_purge moved, all in one transaction, and other connections notice the purge
  // through the new last_purge.
  const std::string sql =
      "BEGIN; INSERT INTO settings(key, value) VALUES('purging', 1); DELETE FROM scores; "
      "DELETE FROM settings WHERE key = 'purging'; DELETE FROM removals; UPDATE settings SET value "
      "= " +
      std::to_string(now) + " WHERE key = 'last_purge'; COMMIT;";
  try {
    execute(sql.c_str());
  } catch (const std::runtime_error& e) {
    // execute stops at the first failing statement and leaves the transaction open, so it is
    // rolled back here.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Tried again with the next submission; the list and its indexes still agree.
    logProblem(std::string("the weekly purge failed: ") + e.what());
    return;
  }
  lastPurge_ = now;
  maxSeenId_ = 0;  // the ids start again from 1 in an empty table
  for (RankIndex& rank : ranks_) rank.clear();
  for (auto& top : topCache_) top.reset();
}

// insert_ binds the strings with SQLITE_STATIC: the submission and origin stay valid through the
// step, and StatementUse clears the bindings afterwards.
bool SqliteScoreStore::insertRow(const Submission& submission, const SubmissionOrigin& origin,
                                 int64_t posted, int64_t* id) {
  StatementUse use(insert_);
  sqlite3_bind_int(insert_, 1, submission.mode);
  sqlite3_bind_text(insert_, 2, submission.name.data(), static_cast<int>(submission.name.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int(insert_, 3, submission.level);
  sqlite3_bind_int64(insert_, 4, submission.score);
  sqlite3_bind_int64(insert_, 5, posted);
  sqlite3_bind_text(insert_, 6, origin.address.data(), static_cast<int>(origin.address.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(insert_, 7, origin.record.data(), static_cast<int>(origin.record.size()),
                    SQLITE_STATIC);
  // On failure *id is left as it was and the caller decides: submit throws, and insertMany rolls
  // back.
  if (sqlite3_step(insert_) != SQLITE_DONE) return false;
  *id = sqlite3_last_insert_rowid(db_);
  maxSeenId_ = std::max(maxSeenId_, *id);
  return true;
}

std::vector<ListedScore> SqliteScoreStore::topOf(int mode) {
  std::vector<ListedScore> top;
  StatementUse use(top_);
  sqlite3_bind_int(top_, 1, mode);
  int step = SQLITE_ROW;
  // The size test bounds the list on its own, in addition to the query's LIMIT.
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

// Catches up and purges first, so the new row is ranked against the current list; then it inserts,
// indexes and answers from memory. No transaction is opened here, so the row commits alone.
std::optional<SubmitResult> SqliteScoreStore::submit(const Submission& submission,
                                                     const SubmissionOrigin& origin) {
  if (!isGameMode(submission.mode)) return std::nullopt;
  std::lock_guard lock(mutex_);
  catchUp();
  purgeIfDue();
  int64_t id = 0;
  if (!insertRow(submission, origin, secondsOf(clock_()), &id)) {
    throw StoreUnavailable(std::string("cannot store a score: ") + sqlite3_errmsg(db_));
  }
  RankIndex& rank = ranks_[submission.mode - 1];
  rank.insert(submission.score, id);

  SubmitResult result;
  // positionOf gives the row's place among the mode's indexed rows, counting from 1.
  result.position = rank.positionOf(submission.score, id);
  auto& top = topCache_[submission.mode - 1];
  // With no cached list the table is read, and the table already holds the new row.
  if (!top) {
    top = topOf(submission.mode);  // already holds the new row
  } else if (result.position <= kTopListLength) {
    // Example: position 3 is spliced in at index 2 and a 21st entry falls off the end; a position
    // below 20 leaves the cached list as it was.
    top->insert(top->begin() + (result.position - 1),
                ListedScore{submission.name, submission.level, submission.score});
    if (top->size() > kTopListLength) top->pop_back();
  }
  result.top = *top;
  // modeCount comes from the in-memory index, not from a COUNT query.
  result.modeCount = rank.size();
  result.purgeDate = formatPurgeDate(lastPurge_);
  return result;
}

// The batch goes in whole or not at all: a row of another mode or a failed insert rolls back
// everything and returns false, and the indexes stay untouched.
bool SqliteScoreStore::insertMany(const std::vector<Submission>& submissions) {
  std::lock_guard lock(mutex_);
  catchUp();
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
    if (!isGameMode(submission.mode) || !insertRow(submission, {}, now, &id)) {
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
  // The indexes take the rows only after COMMIT has succeeded, so a failed batch leaves them
  // matching the table.
  for (size_t i = 0; i < submissions.size(); ++i) {
    ranks_[ids[i].first - 1].insert(submissions[i].score, ids[i].second);
  }
  for (auto& top : topCache_) top.reset();
  // Fold the batch into the database file now rather than under the next submissions.
  if (rebuildIndex) {
    // TRUNCATE copies the whole log into the file and empties the log file; its result is ignored.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  return true;
}

int64_t SqliteScoreStore::count(int mode) {
  if (!isGameMode(mode)) return 0;
  std::lock_guard lock(mutex_);
  catchUp();
  // Answered from the in-memory index; unlike top, this does not call purgeIfDue.
  return ranks_[mode - 1].size();
}

std::vector<ListedScore> SqliteScoreStore::top(int mode) {
  if (!isGameMode(mode)) return {};
  std::lock_guard lock(mutex_);
  catchUp();
  purgeIfDue();
  auto& cached = topCache_[mode - 1];
  // Filled on the first read and kept until a purge, a batch or a change seen by catchUp resets
  // it.
  if (!cached) cached = topOf(mode);
  return *cached;
}

void SqliteScoreStore::setSyncEachCommit(bool sync) {
  std::lock_guard lock(mutex_);
  // In WAL mode NORMAL skips the sync at each commit, and FULL puts it back.
  execute(sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

bool SqliteScoreStore::healthy() {
  std::lock_guard lock(mutex_);
  // A real write, committed and synced like a submission: it fails on a full disk, a file
  // made read-only or a file system remounted read-only.
  const std::string sql = "INSERT OR REPLACE INTO settings(key, value) VALUES('health_checked', " +
                          std::to_string(secondsOf(clock_())) + ")";
  char* error = nullptr;
  // Run directly so that a failure keeps SQLite's own message; INSERT OR REPLACE keeps one row
  // that each check overwrites.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreUnavailable("the database cannot be written: " + message);
  }
  return true;
}

std::string SqliteScoreStore::lastPurgeDate() {
  std::lock_guard lock(mutex_);
  catchUp();
  return formatPurgeDate(lastPurge_);
}

std::vector<StoredScore> SqliteScoreStore::rows(int mode, int64_t limit) {
  std::vector<StoredScore> rows;
  if (!isGameMode(mode)) return rows;
  std::lock_guard lock(mutex_);
  catchUp();
  // Prepared for each call; a limit of 0 is bound as -1, which SQLite reads as no limit.
  sqlite3_stmt* select = prepare(
      "SELECT id, name, level, score, posted, address, record FROM scores WHERE mode = ?1 "
      "ORDER BY score DESC, id LIMIT ?2");
  sqlite3_bind_int(select, 1, mode);
  sqlite3_bind_int64(select, 2, limit > 0 ? limit : -1);
  const auto text = [select](int column) {
    const unsigned char* value = sqlite3_column_text(select, column);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  while (sqlite3_step(select) == SQLITE_ROW) {
    StoredScore row;
    row.id = sqlite3_column_int64(select, 0);
    // The mode is not selected, so each row is given the one that was asked for.
    row.mode = mode;
    row.name = text(1);
    row.level = sqlite3_column_int(select, 2);
    row.score = static_cast<uint32_t>(sqlite3_column_int64(select, 3));
    row.posted = sqlite3_column_int64(select, 4);
    row.address = text(5);
    row.record = text(6);
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(select);
  return rows;
}

int64_t SqliteScoreStore::remove(const std::vector<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  int64_t removed = 0;
  // BEGIN IMMEDIATE takes the write lock first, so every id goes in one transaction; an id that
  // matches no row adds nothing, and a repeated id counts once.
  execute("BEGIN IMMEDIATE");
  sqlite3_stmt* erase = nullptr;
  try {
    erase = prepare("DELETE FROM scores WHERE id = ?1");
    for (const int64_t id : ids) {
      sqlite3_bind_int64(erase, 1, id);
      if (sqlite3_step(erase) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      // sqlite3_changes counts only the rows this DELETE removed, not the trigger's inserts into
      // removals.
      removed += sqlite3_changes(db_);
      sqlite3_reset(erase);
    }
    sqlite3_finalize(erase);
    execute("COMMIT");
  } catch (const std::runtime_error&) {
    sqlite3_finalize(erase);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  // The rows are in the removals log now: the next operation takes them out of the indexes
  // as it does another connection's.
  knownVersion_ = -1;
  return removed;
}

bool SqliteScoreStore::ban(const Ban& ban) {
  std::lock_guard lock(mutex_);
  // With the (kind, value) key, banning twice succeeds without adding a second row.
  sqlite3_stmt* add = prepare("INSERT OR IGNORE INTO bans(kind, value) VALUES(?1, ?2)");
  sqlite3_bind_text(add, 1, kindText(ban.kind), -1, SQLITE_STATIC);
  sqlite3_bind_text(add, 2, ban.value.c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(add) == SQLITE_DONE;
  sqlite3_finalize(add);
  // Reloaded at once so this process sees the change; other connections see it through catchUp.
  loadBans();
  return done;
}

bool SqliteScoreStore::unban(const Ban& ban) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* lift = prepare("DELETE FROM bans WHERE kind = ?1 AND value = ?2");
  sqlite3_bind_text(lift, 1, kindText(ban.kind), -1, SQLITE_STATIC);
  sqlite3_bind_text(lift, 2, ban.value.c_str(), -1, SQLITE_TRANSIENT);
  // Lifting a ban that does not exist still counts as done, since the DELETE completes with no row
  // changed.
  const bool done = sqlite3_step(lift) == SQLITE_DONE;
  sqlite3_finalize(lift);
  loadBans();
  return done;
}

std::vector<Ban> SqliteScoreStore::bans() {
  std::lock_guard lock(mutex_);
  // catchUp first picks up bans changed by another connection, then the list is returned.
  catchUp();
  return bans_;
}
