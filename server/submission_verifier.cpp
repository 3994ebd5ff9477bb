/*
 * Decides whether a sent score is backed by its game record. verifySubmission bounds and decodes
 * the record, checks its mode, and checks its level seeds either as start times (checkSeedTimes)
 * or as the day's fixed seeds (checkDailySeeds). It then replays the record and compares where it
 * ends with the sent level and score. Each check returns a reason on refusal or nothing on
 * success, and the first refusal ends the chain. verificationNow supplies the `now` the checks
 * take, and logRefusedScore writes a refusal's reason to stderr.
 */
#include "server/submission_verifier.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/daily_seeds.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"

// A set clock wins over the system time, so a caller can fix `now` to any second it likes.
int64_t verificationNow(const VerificationSettings& settings) {
  if (settings.clock) return settings.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::string> checkSeedTimes(std::span<const uint32_t> seeds, int64_t now,
                                          int64_t maxGameAgeSeconds) {
  // An empty record is refused here, so the loop below and seeds.front() always have a first
  // level.
  if (seeds.empty()) return "the record holds no level";
  // Only the first seed is checked against the age limit: the loop refuses any seed smaller than
  // the one before it, so a passing record's later levels are no older. With the 14-day default,
  // now - 1209600 is the oldest start accepted. The seeds are widened to int64_t before comparing
  // so the subtraction cannot wrap.
  if (static_cast<int64_t>(seeds.front()) < now - maxGameAgeSeconds) {
    return "the game began too long ago";
  }
  // Level numbers in messages are 1-based: index 2 is reported as "level 3".
  for (size_t level = 0; level < seeds.size(); ++level) {
    if (level > 0 && seeds[level] < seeds[level - 1]) {
      return "level " + std::to_string(level + 1) + " began before the level before it";
    }
    if (static_cast<int64_t>(seeds[level]) > now + kMaxSeedAheadSeconds) {
      return "level " + std::to_string(level + 1) + " began more than a day from now";
    }
  }
  return std::nullopt;
}

std::optional<std::string> checkDailySeeds(int32_t date, int32_t mode,
                                           std::span<const uint32_t> seeds, int64_t now) {
  if (seeds.empty()) return "the record holds no level";
  const int32_t today = utcDateOf(now);
  // Only today and the day before are accepted, so a game begun just before midnight UTC still
  // counts after it.
  if (!isCalendarDate(date) || (date != today && date != addDays(today, -1))) {
    return "the daily game of " + std::to_string(date) + " is neither today's nor yesterday's";
  }
  for (size_t level = 0; level < seeds.size(); ++level) {
    // Every level must carry exactly the seed derived from date, mode and its 1-based level
    // number; one differing level refuses the whole game.
    if (seeds[level] != dailyLevelSeed(date, mode, static_cast<int32_t>(level + 1))) {
      return "level " + std::to_string(level + 1) + " is not the day's level";
    }
  }
  return std::nullopt;
}

void logRefusedScore(const std::string& clientAddress, const Submission& submission,
                     const std::string& why) {
  const std::time_t now = std::time(nullptr);
  // gmtime_r fills this caller-owned struct rather than shared static storage.
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The ISO form written below is 20 characters, which fits in 32 with its terminator.
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // The name holds only letters, digits, spaces, '.' and '!' (the decoder saw to that).
  std::fprintf(stderr, "%s %s refused score %u on level %d of mode %d for \"%s\": %s\n", when,
               clientAddress.c_str(), submission.score, submission.level, submission.mode,
               submission.name.c_str(), why.c_str());
}

std::optional<std::string> verifySubmission(const Submission& submission, int64_t now,
                                            int64_t maxGameAgeSeconds, int32_t* dailyDate) {
  // Cleared first, so every refusal leaves 0 behind; it is set to a date only at the very end, on
  // success.
  if (dailyDate != nullptr) *dailyDate = 0;
  if (!submission.record) return "no game record";
  const std::string& text = *submission.record;
  // The length is bounded before decoding, so oversized text never reaches the decoder.
  if (text.size() > kGameRecordMaxTextBytes) return "the record is longer than its bounds allow";
  GameRecord record;
  const RecordError decoded = decodeGameRecord(text, record);
  if (decoded != RecordError::None) {
    return std::string("the record does not decode: ") + describeRecordError(decoded);
  }
  if (record.gameMode != submission.mode) {
    return "the record is of mode " + std::to_string(record.gameMode);
  }
  // Only the seeds are copied out, to pass as a span to the seed checks.
  std::vector<uint32_t> seeds;
  seeds.reserve(record.levels.size());
  for (const RecordedLevel& level : record.levels) seeds.push_back(level.seed);
  if (record.daily) {
    if (auto why = checkDailySeeds(record.dailyDate, record.gameMode, seeds, now)) return why;
  } else if (auto why = checkSeedTimes(seeds, now, maxGameAgeSeconds)) {
    return why;
  }

  auto board = std::make_unique<Board>();
  PuzzleState state;
  const ReplayOutcome outcome = replayGameRecord(record, *board, state);
  // The replay reports 0-based indices; they are shown 1-based.
  if (outcome.error != RecordError::None) {
    return "the replay stops on level " + std::to_string(outcome.levelIndex + 1) + " at action " +
           std::to_string(outcome.actionIndex + 1) + ": " + describeRecordError(outcome.error);
  }
  // A record that replays cleanly but stops before the game ends proves no final score.
  if (!outcome.gameOver) return "the replayed game is not over";
  if (outcome.level != submission.level) {
    return "the replayed game ends on level " + std::to_string(outcome.level);
  }
  if (outcome.score != submission.score) {
    return "the replayed game scores " + std::to_string(outcome.score);
  }
  if (dailyDate != nullptr && record.daily) *dailyDate = record.dailyDate;
  return std::nullopt;
}
