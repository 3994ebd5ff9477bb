#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/score_store.h"

struct redisContext;

struct RedisAddress {
  std::string host;
  int port = 6379;
  int database = 0;
  std::string user;  // with a password: given to AUTH on each new connection
  std::string password;
};

// "redis://HOST:PORT[/DB]"; nothing for anything else.
std::optional<RedisAddress> parseRedisAddress(const std::string& url);

// The scores in Redis, shared by any number of server instances: each mode's list is one sorted
// set whose members hold a whole row and sort in rank order, so that a position is one ZRANK and
// the best twenty one ZRANGE. A submission is one server-side script, so it is stored and ranked
// whole or not at all, and no instance sees half of another's. An instance keeps nothing but its
// connections. While Redis cannot be reached, does not answer within a short time or answers
// with an error, every call throws StoreUnavailable with Redis's own message; the next call
// after Redis returns connects again.
class RedisScoreStore : public ScoreStore {
 public:
  // Tries one connection at once: Redis refusing the credentials throws std::runtime_error, a
  // Redis that cannot be reached now does not.
  explicit RedisScoreStore(const RedisAddress& address,
                           Clock clock = std::chrono::system_clock::now);
  ~RedisScoreStore() override;
  RedisScoreStore(const RedisScoreStore&) = delete;
  RedisScoreStore& operator=(const RedisScoreStore&) = delete;

  std::optional<SubmitResult> submit(const Submission& submission,
                                     const SubmissionOrigin& origin = {}) override;
  // Stores the scores in batches, each one script; false when a batch failed (the batches
  // before it stay stored).
  bool insertMany(const std::vector<Submission>& submissions) override;
  int64_t count(int mode) override;
  std::vector<ListedScore> top(int mode) override;
  std::string lastPurgeDate() override;
  bool healthy() override;
  // Bans and removals live in Redis, so every instance sees them at its next request.
  std::vector<StoredScore> rows(int mode, int64_t limit) override;
  int64_t remove(const std::vector<int64_t>& ids) override;
  bool ban(const Ban& ban) override;
  bool unban(const Ban& ban) override;
  std::vector<Ban> bans() override;
  std::optional<SubmitResult> submitDaily(int32_t date, int32_t oldestKept,
                                          const Submission& submission,
                                          const SubmissionOrigin& origin = {}) override;
  std::vector<ListedScore> dailyTop(int32_t date, int mode) override;
  int64_t dailyCount(int32_t date, int mode) override;
  std::vector<int32_t> dailyDates() override;

  // Counts one submission from `client` in the current minute, in a counter of its own that every
  // instance shares and that expires by itself, and returns the count so far this minute.
  std::optional<int64_t> countSubmission(const std::string& client) override;

  class Reply;

 private:
  // Runs one command on a pooled connection. Throws StoreUnavailable when Redis cannot be
  // reached or does not answer in time (that connection is then dropped).
  Reply command(const std::vector<std::string>& arguments);
  Reply runScript(int script, const std::vector<std::string>& keysAndArguments);
  redisContext* connect();
  void giveBack(redisContext* connection);
  int64_t nowSeconds() const;

  RedisAddress address_;
  Clock clock_;
  std::mutex poolMutex_;
  std::vector<redisContext*> idle_;
  std::string scriptHashes_[4];  // of the loaded scripts, once known
};
