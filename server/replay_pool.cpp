/*
 * Runs posted jobs on a fixed set of worker threads started in the constructor. tryPost accepts a
 * job only while queued plus running jobs stay below threads plus queueLimit. Each worker waits on
 * wake_, takes jobs in order and runs them. stop sets stopping_, so the workers drain the queue
 * and then return.
 */
#include "server/replay_pool.h"

ReplayPool::ReplayPool(int threads, size_t queueLimit)
    : threadCount_(threads > 0 ? static_cast<size_t>(threads) : 1), queueLimit_(queueLimit) {
  threads_.reserve(threadCount_);
  for (size_t i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { work(); });
}

ReplayPool::~ReplayPool() {
  stop();
}

bool ReplayPool::tryPost(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    // Jobs beyond those the threads can take at once wait in the queue.
    if (queue_.size() + busy_ >= threadCount_ + queueLimit_) return false;
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
  return true;
}

void ReplayPool::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

void ReplayPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to run
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    // The mutex is released while the job runs, so tryPost and the other workers are not held up;
    // busy_ still counts this job against the limit.
    lock.unlock();
    job();
    lock.lock();
    --busy_;
  }
}
