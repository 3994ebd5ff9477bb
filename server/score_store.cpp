/*
 * Turns a command-line store name into an opened store, and formats purge times as the
 * day-month-year text that stores return with their lists.
 */
#include "server/score_store.h"

#include <cstdio>
#include <ctime>

#include "server/redis_credentials.h"
#include "server/redis_score_store.h"
#include "server/sqlite_score_store.h"

std::unique_ptr<ScoreStore> openScoreStore(const std::string& spec, ScoreStore::Clock clock,
                                           const std::string& redisCredentialsFile) {
  // rfind at position 0 is a prefix test; the size check refuses a bare "sqlite:" that has nothing
  // after its seven characters.
  if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7) {
    return std::make_unique<SqliteScoreStore>(spec.substr(7), std::move(clock));
  }
  if (spec.rfind("redis://", 0) == 0) {
    auto address = parseRedisAddress(spec);
    if (!address) throw std::runtime_error("bad Redis address " + spec);
    // Credentials from the file overwrite any user and password that the parsed address carried.
    if (!redisCredentialsFile.empty()) {
      const RedisCredentials credentials = readRedisCredentials(redisCredentialsFile);
      address->user = credentials.user;
      address->password = credentials.password;
    }
    return std::make_unique<RedisScoreStore>(*address, std::move(clock));
  }
  throw std::runtime_error("unknown store " + spec + " (sqlite:FILE or redis://HOST:PORT[/DB])");
}

std::string formatPurgeDate(int64_t secondsSinceEpoch) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  // Example: 0 seconds gives "01-Jan-1970", since tm_mon runs from 0 to 11 and tm_year counts from
  // 1900.
  std::snprintf(text, sizeof text, "%02d-%s-%04d", parts.tm_mday, kMonths[parts.tm_mon % 12],
                (parts.tm_year + 1900) % 10000);
  return text;
}
