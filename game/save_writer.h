#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes one file whole on a thread of its own, so that the flush to disk (several milliseconds,
// more on a slow disk) never holds up a frame. Only the newest request counts: a write or a
// removal asked for while another still waits replaces it. The thread starts with the first
// request and ends with stop().
class SaveWriter {
 public:
  SaveWriter() = default;
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Replaces the file at `path` with `text` (temporary file and rename).
  void write(std::string path, std::string text);
  // Removes the file at `path`.
  void remove(std::string path);
  // Returns once every request made so far has been carried out.
  void flush();
  // Carries out what is asked, then ends the thread; a later request starts it again.
  void stop();

 private:
  struct Job {
    bool remove = false;
    std::string path;
    std::string text;
  };

  void request(Job job);
  void run();
  void carryOut(const Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
  bool failureReported_ = false;  // the writer thread's own: one line on stderr is enough
};
