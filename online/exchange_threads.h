#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// Keeps the worker threads of online exchanges so that none is still ending when the process
// ends. A detached thread that is tearing itself down while the process exits races the exit
// (the leak checker's thread walk crashes on such a thread, and its work is cut off anyway), so
// every worker stays joinable here: finished ones are joined when the next one starts, and the
// keeper's destructor, run at exit, gives unfinished ones a bounded time to end and joins them.
// A worker still blocked after that (a connect that hangs) is let go so that exit never hangs.
class ExchangeThreads {
 public:
  explicit ExchangeThreads(std::chrono::milliseconds exitWait = kExitWait) : exitWait_(exitWait) {}
  ~ExchangeThreads();
  ExchangeThreads(const ExchangeThreads&) = delete;
  ExchangeThreads& operator=(const ExchangeThreads&) = delete;

  // Runs work on a new thread. Returns false when no thread could be created.
  bool start(std::function<void()> work);

  // Waits up to `wait` for every worker to finish, joins those that did and lets the others go.
  // Returns how many were let go.
  size_t finishWithin(std::chrono::milliseconds wait);

  // Workers held: running, or finished and not joined yet.
  size_t held();

  // The keeper the game's exchanges run on; it lives until exit.
  static ExchangeThreads& shared();

  // How long exit waits for a score still being sent.
  static constexpr std::chrono::milliseconds kExitWait{2000};

 private:
  // Shared with the worker, which may outlive the keeper when it is let go at exit.
  struct Progress {
    std::mutex mutex;
    std::condition_variable ended;
  };
  struct Worker {
    std::thread thread;
    std::shared_ptr<bool> done;  // guarded by Progress::mutex
  };

  bool allFinishedLocked() const;
  void joinFinishedLocked(std::unique_lock<std::mutex>& lock);

  std::chrono::milliseconds exitWait_;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
  std::list<Worker> workers_;  // guarded by progress_->mutex
};
