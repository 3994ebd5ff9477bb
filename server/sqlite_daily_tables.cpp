// The daily tables of the SQLite store: one table of rows with their date and mode, and an
// index in rank order within each date and mode, so that a date's table of a mode is one range
// of the index: its best twenty are read from the range's start and a position is a count
// over it.
#include <sqlite3.h>

#include <stdexcept>

#include "puzzle/daily_seeds.h"
#include "server/sqlite_score_store.h"

namespace {

// A statement prepared for one call and finalized on every way out.
class Statement {
 public:
  // Once it is constructed, the destructor finalizes the statement on every way out, including an
  // exception from a later step. A failed prepare becomes StoreUnavailable carrying SQLite's
  // message.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      throw StoreUnavailable(std::string("cannot read the daily tables: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }

  // Steps to the single row of a query of one number.
  int64_t number() {
    // Any result but a row becomes StoreUnavailable rather than a zero, whether it is SQLITE_DONE
    // for an empty result or an error code.
    if (sqlite3_step(statement_) != SQLITE_ROW) {
      throw StoreUnavailable(std::string("cannot read the daily tables: ") + sqlite3_errmsg(db_));
    }
    return sqlite3_column_int64(statement_, 0);
  }

  // For statements that return no rows: anything but SQLITE_DONE counts as a failed write.
  void run() {
    if (sqlite3_step(statement_) != SQLITE_DONE) {
      throw StoreUnavailable(std::string("cannot write the daily tables: ") + sqlite3_errmsg(db_));
    }
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // Passing the size keeps embedded NUL bytes as part of the text. SQLITE_STATIC means the string
  // must stay valid until the statement is finalized or rebound; in submitDaily the submission and
  // origin outlive each statement.
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

void SqliteScoreStore::createDailyTable() {
  // Both statements are no-ops on an existing file, so they run at every open; address and record
  // default to empty, like the weekly table's columns.
  execute(
      "CREATE TABLE IF NOT EXISTS daily_scores(id INTEGER PRIMARY KEY, date INTEGER NOT NULL, "
      "mode INTEGER NOT NULL, name TEXT NOT NULL, level INTEGER NOT NULL, "
      "score INTEGER NOT NULL, posted INTEGER NOT NULL, address TEXT NOT NULL DEFAULT '', "
      "record TEXT NOT NULL DEFAULT '')");
  // The index follows the rank order, so for one date and mode the top-twenty query and the
  // position count each read one contiguous range of it.
  execute(
      "CREATE INDEX IF NOT EXISTS daily_scores_by_rank ON daily_scores(date, mode, score DESC, "
      "id)");
}

// Expects mutex_ to be held already; dailyTop and submitDaily take it before calling.
std::vector<ListedScore> SqliteScoreStore::dailyTopOf(int32_t date, int mode) {
  Statement top(db_,
                "SELECT name, level, score FROM daily_scores WHERE date = ?1 AND mode = ?2 "
                "ORDER BY score DESC, id LIMIT 20");
  sqlite3_bind_int(top.get(), 1, date);
  sqlite3_bind_int(top.get(), 2, mode);
  std::vector<ListedScore> rows;
  // step keeps the loop's last result: SQLITE_DONE ends the list normally, and anything else is a
  // failed read.
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(top.get())) == SQLITE_ROW) {
    ListedScore row;
    const unsigned char* name = sqlite3_column_text(top.get(), 0);
    // A NULL name comes back as a null pointer and is listed as empty text.
    row.name = name ? reinterpret_cast<const char*>(name) : "";
    row.level = sqlite3_column_int(top.get(), 1);
    // Scores are stored as 64-bit integers and narrowed back to the unsigned 32-bit value they
    // were bound from.
    row.score = static_cast<uint32_t>(sqlite3_column_int64(top.get(), 2));
    rows.push_back(std::move(row));
  }
  if (step != SQLITE_DONE) {
    throw StoreUnavailable(std::string("cannot read a daily table: ") + sqlite3_errmsg(db_));
  }
  return rows;
}

// Like dailyTopOf, this expects the caller to hold mutex_.
int64_t SqliteScoreStore::dailyCountOf(int32_t date, int mode) {
  Statement count(db_, "SELECT COUNT(*) FROM daily_scores WHERE date = ?1 AND mode = ?2");
  sqlite3_bind_int(count.get(), 1, date);
  sqlite3_bind_int(count.get(), 2, mode);
  return count.number();
}

std::optional<SubmitResult> SqliteScoreStore::submitDaily(int32_t date, int32_t oldestKept,
                                                          const Submission& submission,
                                                          const SubmissionOrigin& origin) {
  // Checked before locking, so a mode outside 1 to kModeCount returns nothing without touching the
  // database.
  if (!isGameMode(submission.mode)) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Taken from the clock the store was opened with, not from the system clock directly.
  const int64_t posted =
      std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
  SubmitResult result;
  try {
    // BEGIN IMMEDIATE takes the write lock at once, so the delete, the insert, the position count
    // and the top read all see one state that no other connection can change in between.
    execute("BEGIN IMMEDIATE");
    {
      // Expiry runs with each daily submission: every row whose date number is below oldestKept is
      // deleted, in every mode.
      Statement expired(db_, "DELETE FROM daily_scores WHERE date < ?1");
      sqlite3_bind_int(expired.get(), 1, oldestKept);
      expired.run();
    }
    {
      Statement insert(db_,
                       "INSERT INTO daily_scores(date, mode, name, level, score, posted, address, "
                       "record) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
      sqlite3_bind_int(insert.get(), 1, date);
      sqlite3_bind_int(insert.get(), 2, submission.mode);
      bindText(insert.get(), 3, submission.name);
      sqlite3_bind_int(insert.get(), 4, submission.level);
      sqlite3_bind_int64(insert.get(), 5, submission.score);
      sqlite3_bind_int64(insert.get(), 6, posted);
      bindText(insert.get(), 7, origin.address);
      bindText(insert.get(), 8, origin.record);
      insert.run();
    }
    // Read right after the insert on the same connection while mutex_ is held; the id orders the
    // new row after earlier equal scores.
    const int64_t id = sqlite3_last_insert_rowid(db_);
    {
      // Higher scores rank first, and of equal scores the earlier one.
      Statement ahead(db_,
                      "SELECT COUNT(*) FROM daily_scores WHERE date = ?1 AND mode = ?2 AND "
                      "(score > ?3 OR (score = ?3 AND id < ?4))");
      sqlite3_bind_int(ahead.get(), 1, date);
      sqlite3_bind_int(ahead.get(), 2, submission.mode);
      sqlite3_bind_int64(ahead.get(), 3, submission.score);
      sqlite3_bind_int64(ahead.get(), 4, id);
      // Example: the table holds 900 (id 1), 700 (id 2) and 700 (id 3), and a new 700 gets id 4;
      // three rows are ahead, so the position is 4.
      result.position = ahead.number() + 1;
    }
    // Count and top are read inside the transaction, so both include the new row and agree with
    // the position.
    result.modeCount = dailyCountOf(date, submission.mode);
    result.top = dailyTopOf(date, submission.mode);
    execute("COMMIT");
  } catch (const std::exception& e) {
    // Any failure, from execute or from a Statement, undoes the delete and the insert together;
    // the error is thrown again as StoreUnavailable with the original message after its own
    // prefix.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw StoreUnavailable(std::string("cannot store a daily score: ") + e.what());
  }
  // For a daily table, purgeDate names the table's day rather than the last weekly purge.
  result.purgeDate = formatDayDate(date);
  result.daily = true;
  return result;
}

std::vector<ListedScore> SqliteScoreStore::dailyTop(int32_t date, int mode) {
  // A mode outside the game modes gives an empty list without locking; dailyCount gives 0 the same
  // way.
  if (!isGameMode(mode)) return {};
  std::lock_guard lock(mutex_);
  return dailyTopOf(date, mode);
}

int64_t SqliteScoreStore::dailyCount(int32_t date, int mode) {
  if (!isGameMode(mode)) return 0;
  std::lock_guard lock(mutex_);
  return dailyCountOf(date, mode);
}

std::vector<int32_t> SqliteScoreStore::dailyDates() {
  std::lock_guard lock(mutex_);
  // DISTINCT lists each date that has at least one row in any mode; a date whose rows have all
  // expired no longer appears.
  Statement dates(db_, "SELECT DISTINCT date FROM daily_scores ORDER BY date DESC");
  std::vector<int32_t> result;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(dates.get())) == SQLITE_ROW) {
    result.push_back(sqlite3_column_int(dates.get(), 0));
  }
  if (step != SQLITE_DONE) {
    throw StoreUnavailable(std::string("cannot read the daily tables: ") + sqlite3_errmsg(db_));
  }
  return result;
}
