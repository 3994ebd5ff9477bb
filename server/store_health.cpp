/*
 * Wraps another ScoreStore and keeps an atomic up/down flag that each call reads first. A
 * StoreUnavailable from a forwarded call goes through failed(), which counts it, logs it, marks
 * the store down and wakes the probe thread; any other exception passes through without changing
 * the flag. While the store is down, writes and the operator's calls throw at once, and count, top
 * and lastPurgeDate answer from copies saved by earlier successful calls. The probe thread calls
 * healthy() on the wrapped store once every probePeriod_ until it answers, then marks it up again.
 */
#include "server/store_health.h"

#include "server/server_log.h"

namespace {

// Modes are 1 to 3; callers use mode - 1 to index the three-slot copy arrays.
bool validMode(int mode) {
  return mode >= 1 && mode <= 3;
}

}  // namespace

GuardedStore::GuardedStore(ScoreStore& store, std::chrono::milliseconds probePeriod)
    : store_(store), probePeriod_(probePeriod) {
  prober_ = std::thread([this] { probe(); });
}

GuardedStore::~GuardedStore() {
  {
    std::lock_guard<std::mutex> lock(probeMutex_);
    // Set under probeMutex_ so the probe's wait predicate cannot miss it between its check and its
    // sleep.
    stopping_ = true;
  }
  probeWake_.notify_all();
  prober_.join();
}

void GuardedStore::failed(const std::string& why) {
  errors_.fetch_add(1);
  logProblem("score store failed: " + escapeForLog(why));
  {
    std::lock_guard<std::mutex> lock(probeMutex_);
    // The exchange happens under probeMutex_ so the probe thread sees the change before it waits
    // again. Only the call that actually flips up to down logs the transition, so concurrent
    // failures log it once.
    if (up_.exchange(false)) logProblem("score store marked down; probing it until it answers");
  }
  probeWake_.notify_all();
}

void GuardedStore::throwIfDown() const {
  if (!up_.load()) throw StoreUnavailable("the score store is down");
}

void GuardedStore::probe() {
  std::unique_lock<std::mutex> lock(probeMutex_);
  while (!stopping_) {
    if (up_.load()) {
      // While the store is up the thread sleeps until it is stopped or failed() marks the store
      // down.
      probeWake_.wait(lock, [this] { return stopping_ || !up_.load(); });
      continue;
    }
    // The wait ends early only when the store is stopping, so each probe is at least probePeriod_
    // apart.
    if (probeWake_.wait_for(lock, probePeriod_, [this] { return stopping_; })) break;
    // The lock is released during the store call so failed() and the destructor are not blocked by
    // a slow store.
    lock.unlock();
    bool answers = false;
    try {
      answers = store_.healthy();
    } catch (const std::exception&) {
    }
    lock.lock();
    if (answers && !up_.exchange(true)) logProblem("score store answers again");
  }
}

std::optional<SubmitResult> GuardedStore::submit(const Submission& submission,
                                                 const SubmissionOrigin& origin) {
  throwIfDown();
  std::optional<SubmitResult> result;
  try {
    result = store_.submit(submission, origin);
  } catch (const StoreUnavailable& e) {
    failed(e.what());
    throw;
  }
  // Copies are saved only for a stored score with a mode that can index the arrays.
  if (result && validMode(submission.mode)) {
    std::lock_guard<std::mutex> lock(copiesMutex_);
    lastTop_[submission.mode - 1] = result->top;
    lastCount_[submission.mode - 1] = result->modeCount;
    lastPurgeDate_ = result->purgeDate;
  }
  return result;
}

bool GuardedStore::insertMany(const std::vector<Submission>& submissions) {
  throwIfDown();
  try {
    return store_.insertMany(submissions);
  } catch (const StoreUnavailable& e) {
    failed(e.what());
    throw;
  }
}

int64_t GuardedStore::count(int mode) {
  if (!validMode(mode)) return 0;
  // When up, the fresh value also refreshes the copy. A StoreUnavailable marks the store down and
  // falls through to that copy rather than failing the request.
  if (up_.load()) {
    try {
      const int64_t n = store_.count(mode);
      std::lock_guard<std::mutex> lock(copiesMutex_);
      lastCount_[mode - 1] = n;
      return n;
    } catch (const StoreUnavailable& e) {
      failed(e.what());
    }
  }
  std::lock_guard<std::mutex> lock(copiesMutex_);
  // With no copy saved since the start, there is nothing to answer from.
  if (!lastCount_[mode - 1]) throw StoreUnavailable("the score store is down");
  return *lastCount_[mode - 1];
}

std::vector<ListedScore> GuardedStore::top(int mode) {
  if (!validMode(mode)) return {};
  if (up_.load()) {
    try {
      std::vector<ListedScore> rows = store_.top(mode);
      std::lock_guard<std::mutex> lock(copiesMutex_);
      lastTop_[mode - 1] = rows;
      return rows;
    } catch (const StoreUnavailable& e) {
      failed(e.what());
    }
  }
  std::lock_guard<std::mutex> lock(copiesMutex_);
  if (!lastTop_[mode - 1]) throw StoreUnavailable("the score store is down");
  return *lastTop_[mode - 1];
}

std::string GuardedStore::lastPurgeDate() {
  if (up_.load()) {
    try {
      std::string date = store_.lastPurgeDate();
      std::lock_guard<std::mutex> lock(copiesMutex_);
      lastPurgeDate_ = date;
      return date;
    } catch (const StoreUnavailable& e) {
      failed(e.what());
    }
  }
  std::lock_guard<std::mutex> lock(copiesMutex_);
  if (!lastPurgeDate_) throw StoreUnavailable("the score store is down");
  return *lastPurgeDate_;
}

bool GuardedStore::healthy() {
  // While down, only the probe thread reaches the store; this reports down without calling it.
  if (!up_.load()) return false;
  bool answers = false;
  std::string why = "the health check failed";
  try {
    answers = store_.healthy();
  } catch (const StoreUnavailable& e) {
    why = e.what();
  }
  // A plain false answer also marks the store down, with the generic reason.
  if (!answers) failed(why);
  return answers;
}

std::optional<int64_t> GuardedStore::countSubmission(const std::string& client) {
  throwIfDown();
  try {
    return store_.countSubmission(client);
  } catch (const StoreUnavailable& e) {
    failed(e.what());
    throw;
  }
}

template <typename Call>
auto GuardedStore::guarded(Call call) -> decltype(call()) {
  throwIfDown();
  try {
    return call();
  } catch (const StoreUnavailable& e) {
    failed(e.what());
    throw;
  }
}

std::vector<StoredScore> GuardedStore::rows(int mode, int64_t limit) {
  return guarded([&] { return store_.rows(mode, limit); });
}

int64_t GuardedStore::remove(const std::vector<int64_t>& ids) {
  return guarded([&] { return store_.remove(ids); });
}

bool GuardedStore::ban(const Ban& ban) {
  return guarded([&] { return store_.ban(ban); });
}

bool GuardedStore::unban(const Ban& ban) {
  return guarded([&] { return store_.unban(ban); });
}

std::vector<Ban> GuardedStore::bans() {
  return guarded([&] { return store_.bans(); });
}

std::optional<SubmitResult> GuardedStore::submitDaily(int32_t date, int32_t oldestKept,
                                                      const Submission& submission,
                                                      const SubmissionOrigin& origin) {
  return guarded([&] { return store_.submitDaily(date, oldestKept, submission, origin); });
}

std::vector<ListedScore> GuardedStore::dailyTop(int32_t date, int mode) {
  return guarded([&] { return store_.dailyTop(date, mode); });
}

int64_t GuardedStore::dailyCount(int32_t date, int mode) {
  return guarded([&] { return store_.dailyCount(date, mode); });
}

std::vector<int32_t> GuardedStore::dailyDates() {
  return guarded([&] { return store_.dailyDates(); });
}
