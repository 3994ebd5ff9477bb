#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/score_store.h"

// Stands between the server and its store so that a sick store never holds the serving threads.
// The first failure of a call (a timeout, a refusal, an error reply) marks the store down: from
// then on submissions are refused at once with StoreUnavailable, the lists and the purge date
// are answered from the last copy read while the store was up (StoreUnavailable when there is
// none), and the health check says down, until a thread of its own finds the store answering
// again and marks it up. Nothing reaches the store while it is down but that probe. Every
// failure is logged with the store's own message and counted. Safe to call from several threads.
class GuardedStore : public ScoreStore {
 public:
  explicit GuardedStore(ScoreStore& store,
                        std::chrono::milliseconds probePeriod = std::chrono::milliseconds(250));
  ~GuardedStore() override;
  GuardedStore(const GuardedStore&) = delete;
  GuardedStore& operator=(const GuardedStore&) = delete;

  std::optional<SubmitResult> submit(const Submission& submission,
                                     const SubmissionOrigin& origin = {}) override;
  bool insertMany(const std::vector<Submission>& submissions) override;
  int64_t count(int mode) override;
  std::vector<ListedScore> top(int mode) override;
  std::string lastPurgeDate() override;
  bool healthy() override;
  std::optional<int64_t> countSubmission(const std::string& client) override;
  // The operator's calls go straight to the store, refused like a submission while it is down.
  std::vector<StoredScore> rows(int mode, int64_t limit) override;
  int64_t remove(const std::vector<int64_t>& ids) override;
  bool ban(const Ban& ban) override;
  bool unban(const Ban& ban) override;
  std::vector<Ban> bans() override;
  // The daily tables go straight to the store, refused like a submission while it is down.
  std::optional<SubmitResult> submitDaily(int32_t date, int32_t oldestKept,
                                          const Submission& submission,
                                          const SubmissionOrigin& origin = {}) override;
  std::vector<ListedScore> dailyTop(int32_t date, int mode) override;
  int64_t dailyCount(int32_t date, int mode) override;
  std::vector<int32_t> dailyDates() override;

  bool up() const { return up_.load(); }
  // Failed store calls since the start.
  uint64_t errors() const { return errors_.load(); }

 private:
  void failed(const std::string& why);
  void throwIfDown() const;
  void probe();
  // Runs a call on the store while it is up, marking it down when the call fails.
  template <typename Call>
  auto guarded(Call call) -> decltype(call());

  ScoreStore& store_;
  const std::chrono::milliseconds probePeriod_;
  std::atomic<bool> up_{true};
  std::atomic<uint64_t> errors_{0};

  // The last good copies, for the pages while the store is down.
  std::mutex copiesMutex_;
  std::array<std::optional<std::vector<ListedScore>>, 3> lastTop_;
  std::array<std::optional<int64_t>, 3> lastCount_;
  std::optional<std::string> lastPurgeDate_;

  std::mutex probeMutex_;
  std::condition_variable probeWake_;
  bool stopping_ = false;
  std::thread prober_;
};
