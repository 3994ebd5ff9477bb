// The daily tables of the Redis store: for each date and mode a sorted set of rows in rank
// order and a hash of the rows by id, as the weekly lists have, and one sorted set of the dates
// that have tables, so that removing the old ones needs no scan of the keys. The weekly purge
// names its own keys only and leaves these alone.
#include <hiredis/hiredis.h>

#include "puzzle/daily_seeds.h"
#include "server/redis_members.h"
#include "server/redis_reply.h"
#include "server/redis_score_store.h"

namespace {

const std::string kDatesKey = "tessellix:daily-dates";
const std::string kDailySequenceKey = "tessellix:daily-sequence";

std::string tableKey(int32_t date, int mode) {
  return "tessellix:daily:" + std::to_string(date) + ":" + std::to_string(mode);
}

std::string rowsKey(int32_t date, int mode) {
  return "tessellix:daily-rows:" + std::to_string(date) + ":" + std::to_string(mode);
}

// One daily submission. KEYS: dates, sequence, the date's table of the mode, its rows. ARGV:
// date, oldest date kept, score part, row part, address, record, now. Removes the tables of
// dates before the oldest kept, stores the row and returns its position, the table's size and
// its best twenty.
const std::string kSubmitDailyScript = R"lua(
local old = redis.call('ZRANGEBYSCORE', KEYS[1], '-inf', '(' .. ARGV[2])
for _, date in ipairs(old) do
  for mode = 1, 3 do
    redis.call('DEL', 'tessellix:daily:' .. date .. ':' .. mode,
               'tessellix:daily-rows:' .. date .. ':' .. mode)
  end
  redis.call('ZREM', KEYS[1], date)
end
redis.call('ZADD', KEYS[1], ARGV[1], ARGV[1])
local id = redis.call('INCR', KEYS[2])
local member = ARGV[3] .. string.format('%016x', id) .. ARGV[4]
redis.call('ZADD', KEYS[3], 0, member)
redis.call('HSET', KEYS[4], id, member .. '\n' .. ARGV[5] .. '\n' .. ARGV[7] .. '\n' .. ARGV[6])
return {redis.call('ZRANK', KEYS[3], member) + 1, redis.call('ZCARD', KEYS[3]),
        redis.call('ZRANGE', KEYS[3], 0, )lua" +
                                       std::to_string(kTopListLength - 1) + ")}\n";

std::vector<ListedScore> rowsOf(const redisReply& members) {
  std::vector<ListedScore> rows;
  for (size_t i = 0; i < members.elements; ++i) {
    if (members.element[i]->type != REDIS_REPLY_STRING) continue;
    rows.push_back(
        redis_members::rowOf(std::string(members.element[i]->str, members.element[i]->len)));
  }
  return rows;
}

}  // namespace

std::optional<SubmitResult> RedisScoreStore::submitDaily(int32_t date, int32_t oldestKept,
                                                         const Submission& submission,
                                                         const SubmissionOrigin& origin) {
  if (!isGameMode(submission.mode)) return std::nullopt;
  const Reply reply = command({"EVAL", kSubmitDailyScript, "4", kDatesKey, kDailySequenceKey,
                               tableKey(date, submission.mode), rowsKey(date, submission.mode),
                               std::to_string(date), std::to_string(oldestKept),
                               redis_members::scorePart(submission.score),
                               redis_members::rowPart(submission.level, submission.name),
                               origin.address, origin.record, std::to_string(nowSeconds())});
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3 ||
      reply->element[2]->type != REDIS_REPLY_ARRAY) {
    throw StoreUnavailable("Redis answered a daily submission with an unexpected reply");
  }
  SubmitResult result;
  result.position = reply->element[0]->integer;
  result.modeCount = reply->element[1]->integer;
  result.purgeDate = formatDayDate(date);
  result.daily = true;
  result.top = rowsOf(*reply->element[2]);
  return result;
}

std::vector<ListedScore> RedisScoreStore::dailyTop(int32_t date, int mode) {
  if (!isGameMode(mode)) return {};
  const Reply reply =
      command({"ZRANGE", tableKey(date, mode), "0", std::to_string(kTopListLength - 1)});
  if (reply->type != REDIS_REPLY_ARRAY) {
    throw StoreUnavailable("Redis answered for a daily table with an unexpected reply");
  }
  return rowsOf(*reply);
}

int64_t RedisScoreStore::dailyCount(int32_t date, int mode) {
  if (!isGameMode(mode)) return 0;
  const Reply reply = command({"ZCARD", tableKey(date, mode)});
  return reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
}

std::vector<int32_t> RedisScoreStore::dailyDates() {
  const Reply reply = command({"ZREVRANGE", kDatesKey, "0", "-1"});
  std::vector<int32_t> dates;
  if (reply->type != REDIS_REPLY_ARRAY) return dates;
  for (size_t i = 0; i < reply->elements; ++i) {
    if (reply->element[i]->type != REDIS_REPLY_STRING) continue;
    dates.push_back(static_cast<int32_t>(std::strtol(reply->element[i]->str, nullptr, 10)));
  }
  return dates;
}
