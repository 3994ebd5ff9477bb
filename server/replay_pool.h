#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads of their own for the slow work of the server (replaying the record of a game
// takes milliseconds, far longer than anything else it does), with a bounded queue in front of
// them, so that this work never holds up the threads that serve pages and other clients, and a
// flood of it waits in bounded memory or is turned away at once. Safe to use from any thread.
class ReplayPool {
 public:
  // `threads` at least 1; `queueLimit` jobs may wait while every thread is busy.
  ReplayPool(int threads, size_t queueLimit);
  // Runs every job already accepted, then ends the threads.
  ~ReplayPool();
  ReplayPool(const ReplayPool&) = delete;
  ReplayPool& operator=(const ReplayPool&) = delete;

  // Hands a job to the threads; false, with the job not taken, when the queue is full or the
  // pool is stopping.
  bool tryPost(std::function<void()> job);

  // Refuses further jobs, runs those accepted and waits for the threads. Called again, it does
  // nothing.
  void stop();

 private:
  void work();

  const size_t threadCount_;
  const size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  size_t busy_ = 0;  // threads running a job
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
