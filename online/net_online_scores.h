#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "online/php_backend.h"

// One row of the online list as the server sends it.
struct ScoreEntry {
  char name[16];  // at most 15 characters, NUL-terminated, zero-filled
  int32_t extra;  // kept as received, never shown
  int32_t level;
  int32_t score;
};

// The game values a submission sends, read by the caller at the moment of submitting.
struct ScoreSubmission {
  int32_t gameMode = 1;    // 1 to 3
  int32_t level = 1;       // the level reached
  uint32_t score = 0;      // the final score
  std::string playerName;  // at most 14 characters; "ANONYMOUS" when the player typed none
  // The text form of the finished game's record (ASCII letters and digits), sent after the five
  // fields so that the server can replay the game; empty: the score goes without it.
  std::string record = {};
  // A daily-challenge game: the server answers with that day's table, and the list's line
  // under the rows names the day instead of the weekly purge.
  bool daily = false;
};

// The online score service: posts a finished game and keeps the list the server answers with.
// Made only through create(), so that a running worker can keep it alive (see PHPBackend).
class NetOnlineScores : public PHPBackend {
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // A service talking to the score server set for this run (online_config.h).
  static std::shared_ptr<NetOnlineScores> create();
  static std::shared_ptr<NetOnlineScores> create(ServerEndpoint endpoint);

  NetOnlineScores(Passkey, ServerEndpoint endpoint);

  // Builds the request for the finished game and starts the worker. While an earlier exchange
  // is still Busy the submission is refused and the running exchange is left alone.
  void submitScoreAndFetchList(const ScoreSubmission& submission);

  // Results of the last successful exchange; read them only in state Done.
  int32_t entryCount() const { return entryCount_; }
  std::span<const ScoreEntry> entries() const { return entries_; }
  int32_t playerPosition() const { return playerPosition_; }
  // The line under the rows: "List is purged weekly - Last Purge: DD-Mon-YYYY", or for a daily
  // game's list "Daily challenge of DD-Mon-YYYY", with the date the server sent.
  const char* purgeLine() const { return purgeLine_; }
  const char* noticeLine1() const { return noticeLine1_; }
  const char* noticeLine2() const { return noticeLine2_; }

 protected:
  void parseReply() override;

 private:
  std::vector<ScoreEntry> entries_;
  int32_t entryCount_ = 0;
  int32_t playerPosition_ = 999;
  char noticeLine1_[256] = {};
  char noticeLine2_[256] = {};
  char purgeLine_[256] = {};
  bool dailyList_ = false;  // the exchange running or last run was a daily game's
};
