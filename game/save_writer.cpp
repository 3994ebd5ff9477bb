/*
 * Runs one worker thread that carries out only the latest write or removal request. request
 * overwrites pending_ under the mutex and starts the thread if none is running. run takes the job,
 * drops the lock while writing so that new requests can queue, and signals idle_ for flush after
 * each job.
 */
#include "game/save_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "media/tools/file_write.h"

SaveWriter::~SaveWriter() {
  stop();
}

void SaveWriter::write(std::string path, std::string text) {
  request(Job{false, std::move(path), std::move(text)});
}

void SaveWriter::remove(std::string path) {
  request(Job{true, std::move(path), {}});
}

void SaveWriter::request(Job job) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = std::move(job);
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  wake_.notify_one();
}

void SaveWriter::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void SaveWriter::stop() {
  std::thread ending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
    // The thread is joined outside the lock, because run needs the lock to see stopping_ and
    // finish.
    ending = std::move(thread_);
  }
  if (ending.joinable()) ending.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

void SaveWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    // A job still pending when stop is asked for is carried out before the thread ends.
    if (!pending_) break;  // stopping with nothing left to do
    const Job job = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    carryOut(job);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
  idle_.notify_all();
}

void SaveWriter::carryOut(const Job& job) {
  if (job.remove) {
    std::remove(job.path.c_str());
    return;
  }
  if (writeFileAtomically(job.path.c_str(), job.text.data(), job.text.size())) return;
  if (failureReported_) return;
  std::fprintf(stderr, "tessellix: cannot save the game in progress to %s: %s\n", job.path.c_str(),
               std::strerror(errno));
  failureReported_ = true;
}
