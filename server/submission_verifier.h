#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "server/submission_decoder.h"

// How the server checks the scores it is sent. A score that carries its game's record is ranked
// only when replaying the record through the rules gives exactly that game; a score without one
// is refused unless unverified scores are allowed.
struct VerificationSettings {
  bool allowUnverified = false;                   // store scores sent without a record
  int64_t maxGameAgeSeconds = 14 * 24 * 60 * 60;  // how old a game's first level may be
  std::function<int64_t()> clock;                 // seconds since the epoch; empty: the system's
  int replayThreads = 2;                          // threads that replay records
  size_t replayQueue = 64;                        // records that may wait for one of them
  bool logRefusals = false;                       // one line on stderr for each refused score
  int dailyKeepDays = 30;  // days a daily table is kept after its date, then removed
  // Runs on the replay thread before each replay; lets a test hold the replays back.
  std::function<void()> beforeReplayForTesting;
};

// Players' clocks are not exact: a level may have been seeded up to a day ahead of ours.
inline constexpr int64_t kMaxSeedAheadSeconds = 24 * 60 * 60;

// The time the settings' clock reads now, in seconds since the epoch.
int64_t verificationNow(const VerificationSettings& settings);

// The levels of a game are seeded with the calendar time at which each began, in whole seconds.
// They are plausible when each is at or after the one before, the first is no older than
// maxGameAgeSeconds before `now`, and none is more than kMaxSeedAheadSeconds after it. Returns
// why not, or nothing when they are.
std::optional<std::string> checkSeedTimes(std::span<const uint32_t> seeds, int64_t now,
                                          int64_t maxGameAgeSeconds);

// One line on stderr for a refused score: when, who, what was sent and why it was refused.
void logRefusedScore(const std::string& clientAddress, const Submission& submission,
                     const std::string& why);

// A daily game's levels are seeded from its date and mode (puzzle/daily_seeds.h). Its seeds are
// right when each is the seed of its date, mode and level, and its date is today or yesterday
// by `now` in UTC (a game begun before midnight may be sent after it). Returns why not, or
// nothing when they are.
std::optional<std::string> checkDailySeeds(int32_t date, int32_t mode,
                                           std::span<const uint32_t> seeds, int64_t now);

// Whether the submission's record proves it: the record decodes within its bounds, its seeds
// are plausible (above, or the day's seeds for a daily game), and its replay through the rules ends in a game over in the mode, on
// the level and with exactly the score sent. Returns why not, or nothing when it does. Time and
// memory are bounded by the record's bounds, whatever the bytes.
// When `dailyDate` is given it is set to the date of a daily game, or 0 for a weekly one.
std::optional<std::string> verifySubmission(const Submission& submission, int64_t now,
                                            int64_t maxGameAgeSeconds,
                                            int32_t* dailyDate = nullptr);
