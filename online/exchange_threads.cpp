#include "online/exchange_threads.h"

#include <utility>
#include <vector>

ExchangeThreads::~ExchangeThreads() {
  finishWithin(exitWait_);
}

ExchangeThreads& ExchangeThreads::shared() {
  // Made on first use, after the runtime's own exit handlers are in place, so it is taken down
  // before them.
  static ExchangeThreads keeper;
  return keeper;
}

bool ExchangeThreads::allFinishedLocked() const {
  for (const Worker& worker : workers_) {
    if (!*worker.done) return false;
  }
  return true;
}

void ExchangeThreads::joinFinishedLocked(std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> finished;
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (*it->done) {
      finished.push_back(std::move(it->thread));
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
  // A finished worker only has its thread's own teardown left, so these joins are short; they
  // run unlocked so that other workers can still report their end.
  lock.unlock();
  for (std::thread& thread : finished) thread.join();
  lock.lock();
}

bool ExchangeThreads::start(std::function<void()> work) {
  std::unique_lock<std::mutex> lock(progress_->mutex);
  joinFinishedLocked(lock);
  try {
    auto done = std::make_shared<bool>(false);
    auto& worker = workers_.emplace_back(Worker{{}, done});
    try {
      worker.thread = std::thread([progress = progress_, done, work = std::move(work)]() mutable {
        work();
        work = nullptr;  // whatever the work holds goes before the thread is reported finished
        std::lock_guard<std::mutex> guard(progress->mutex);
        *done = true;
        progress->ended.notify_all();
      });
    } catch (...) {
      workers_.pop_back();
      throw;
    }
    return true;
  } catch (...) {  // no thread (std::system_error) or no memory for its start-up
    return false;
  }
}

size_t ExchangeThreads::finishWithin(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(progress_->mutex);
  progress_->ended.wait_for(lock, wait, [this] { return allFinishedLocked(); });
  joinFinishedLocked(lock);
  const size_t letGo = workers_.size();
  for (Worker& worker : workers_) worker.thread.detach();
  workers_.clear();
  return letGo;
}

size_t ExchangeThreads::held() {
  std::lock_guard<std::mutex> lock(progress_->mutex);
  return workers_.size();
}
