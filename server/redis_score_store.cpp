#include "server/redis_score_store.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "server/redis_members.h"
#include "server/redis_reply.h"

namespace {

using redis_members::rowOf;
using redis_members::rowPart;
using redis_members::scorePart;

const std::string kSequenceKey = "tessellix:sequence";
const std::string kPurgeKey = "tessellix:last-purge";
const std::string kBansKey = "tessellix:bans";
const std::string kListKeys[3] = {"tessellix:list:1", "tessellix:list:2", "tessellix:list:3"};
// Each mode's rows by id: the list member, the sender's address, the time stored and the record,
// one line each (the record last: it holds letters and digits only).
const std::string kRowKeys[3] = {"tessellix:rows:1", "tessellix:rows:2", "tessellix:rows:3"};

// The keys every script that may purge is given, in this order.
std::vector<std::string> purgeKeys() {
  return {"8",         kPurgeKey,   kListKeys[0], kListKeys[1], kListKeys[2],
          kRowKeys[0], kRowKeys[1], kRowKeys[2],  kSequenceKey};
}

// Purges the lists when a week has passed since the last purge (the first use starts the
// week). KEYS: purge, list 1..3, rows 1..3, sequence. ARGV[1] now, ARGV[2] the purge interval.
constexpr const char* kPurgeStep = R"lua(
local now = tonumber(ARGV[1])
local last = tonumber(redis.call('GET', KEYS[1]))
if not last then
  last = now
  redis.call('SET', KEYS[1], now)
elseif now - last >= tonumber(ARGV[2]) then
  redis.call('DEL', KEYS[2], KEYS[3], KEYS[4], KEYS[5], KEYS[6], KEYS[7])
  redis.call('SET', KEYS[1], now)
  last = now
end
local function store(mode, scorePart, rowPart, address, record)
  local id = redis.call('INCR', KEYS[8])
  local member = scorePart .. string.format('%016x', id) .. rowPart
  redis.call('ZADD', KEYS[1 + mode], 0, member)
  redis.call('HSET', KEYS[4 + mode], id, member .. '\n' .. address .. '\n' .. ARGV[1] .. '\n' ..
             record)
  return member
end
)lua";

// The Lua call that reads a list's best kTopListLength, for the list `list`.
std::string topRows(const std::string& list) {
  return "redis.call('ZRANGE', " + list + ", 0, " + std::to_string(kTopListLength - 1) + ")";
}

// One submission. KEYS as above. ARGV: now, interval, mode, score part, row part, address,
// record. Returns the position, the list's size, the last purge and the best twenty.
const std::string kSubmitScript = std::string(kPurgeStep) + R"lua(
local list = KEYS[1 + tonumber(ARGV[3])]
local member = store(tonumber(ARGV[3]), ARGV[4], ARGV[5], ARGV[6], ARGV[7])
return {redis.call('ZRANK', list, member) + 1, redis.call('ZCARD', list), last,
        )lua" + topRows("list") + "}\n";

// Many submissions. KEYS as above; ARGV: now, interval, then mode, score part and row part of
// each.
const std::string kSeedScript = std::string(kPurgeStep) + R"lua(
for i = 3, #ARGV, 3 do
  store(tonumber(ARGV[i]), ARGV[i + 1], ARGV[i + 2], '', '')
end
return 1
)lua";

// One list's best twenty, after a purge that is due. KEYS as above. ARGV: now, interval, mode.
// Returns the last purge and the rows.
const std::string kTopScript =
    std::string(kPurgeStep) + "return {last, " + topRows("KEYS[1 + tonumber(ARGV[3])]") + "}\n";

// Removes rows by id from whichever list holds them. KEYS: list 1..3, rows 1..3. ARGV: the ids.
// Returns how many were removed.
const std::string kRemoveScript = R"lua(
local removed = 0
for i = 1, #ARGV do
  for mode = 1, 3 do
    local row = redis.call('HGET', KEYS[3 + mode], ARGV[i])
    if row then
      local member = string.sub(row, 1, (string.find(row, '\n', 1, true) or (#row + 1)) - 1)
      removed = removed + redis.call('ZREM', KEYS[mode], member)
      redis.call('HDEL', KEYS[3 + mode], ARGV[i])
    end
  end
end
return removed
)lua";

const std::string* const kScripts[4] = {&kSubmitScript, &kSeedScript, &kTopScript, &kRemoveScript};
enum Script { SubmitScript, SeedScript, TopScript, RemoveScript };

// "name:VALUE" or "address:VALUE", as a ban is kept in the set of bans.
std::string banMember(const Ban& ban) {
  return (ban.kind == Ban::Kind::Name ? "name:" : "address:") + ban.value;
}

// Short: a Redis that stalls must not hold a serving thread for long. A script over the largest
// list takes a few milliseconds; the margin is for a machine busy with other work, where a
// false alarm would refuse players for a moment.
constexpr timeval kConnectTimeout{0, 500000};
constexpr timeval kCommandTimeout{1, 0};
constexpr size_t kSeedBatch = 2000;

}  // namespace

namespace {

// A whole decimal number from low to high, nothing else.
std::optional<int> boundedNumber(const std::string& text, long low, long high) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < low || n > high) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

std::optional<RedisAddress> parseRedisAddress(const std::string& url) {
  const std::string scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) return std::nullopt;
  std::string rest = url.substr(scheme.size());
  RedisAddress address;
  const size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    const auto database = boundedNumber(rest.substr(slash + 1), 0, 1000);
    if (!database) return std::nullopt;
    address.database = *database;
    rest.resize(slash);
  }
  const size_t colon = rest.rfind(':');
  if (colon != std::string::npos) {
    const auto port = boundedNumber(rest.substr(colon + 1), 1, 65535);
    if (!port) return std::nullopt;
    address.port = *port;
    rest.resize(colon);
  }
  if (rest.empty()) return std::nullopt;
  address.host = rest;
  return address;
}

RedisScoreStore::RedisScoreStore(const RedisAddress& address, Clock clock)
    : address_(address), clock_(std::move(clock)) {
  redisContext* connection = nullptr;
  try {
    connection = connect();
  } catch (const StoreUnavailable&) {
    return;  // not there yet: the server starts and waits for it
  }
  giveBack(connection);
}

RedisScoreStore::~RedisScoreStore() {
  for (redisContext* connection : idle_) redisFree(connection);
}

int64_t RedisScoreStore::nowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(clock_().time_since_epoch()).count();
}

redisContext* RedisScoreStore::connect() {
  redisContext* connection =
      redisConnectWithTimeout(address_.host.c_str(), address_.port, kConnectTimeout);
  if (connection == nullptr || connection->err != 0) {
    const std::string why = connection != nullptr ? connection->errstr : "out of memory";
    if (connection != nullptr) redisFree(connection);
    throw StoreUnavailable("cannot reach Redis: " + why);
  }
  redisSetTimeout(connection, kCommandTimeout);
  if (!address_.password.empty()) {
    std::vector<const char*> argv = {"AUTH"};
    std::vector<size_t> lengths = {4};
    if (!address_.user.empty()) {
      argv.push_back(address_.user.c_str());
      lengths.push_back(address_.user.size());
    }
    argv.push_back(address_.password.c_str());
    lengths.push_back(address_.password.size());
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(connection, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (reply == nullptr) {
      const std::string why = connection->errstr;
      redisFree(connection);
      throw StoreUnavailable("Redis did not answer AUTH: " + why);
    }
    const bool refused = reply->type == REDIS_REPLY_ERROR;
    const std::string error = refused ? std::string(reply->str, reply->len) : std::string();
    freeReplyObject(reply);
    if (refused) {
      redisFree(connection);
      // Wrong credentials will not mend by themselves: the operator must hear of it.
      throw std::runtime_error("Redis refused the credentials: " + error);
    }
  }
  if (address_.database != 0) {
    const std::string db = std::to_string(address_.database);
    const char* argv[] = {"SELECT", db.c_str()};
    const size_t lengths[] = {6, db.size()};
    auto* reply = static_cast<redisReply*>(redisCommandArgv(connection, 2, argv, lengths));
    const bool ok = reply != nullptr && reply->type != REDIS_REPLY_ERROR;
    const std::string why = reply == nullptr                   ? std::string(connection->errstr)
                            : reply->type == REDIS_REPLY_ERROR ? std::string(reply->str, reply->len)
                                                               : std::string();
    if (reply != nullptr) freeReplyObject(reply);
    if (!ok) {
      redisFree(connection);
      throw StoreUnavailable("cannot select Redis database " + db + ": " + why);
    }
  }
  return connection;
}

void RedisScoreStore::giveBack(redisContext* connection) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  idle_.push_back(connection);
}

RedisScoreStore::Reply RedisScoreStore::command(const std::vector<std::string>& arguments) {
  redisContext* connection = nullptr;
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    if (!idle_.empty()) {
      connection = idle_.back();
      idle_.pop_back();
    }
  }
  if (connection == nullptr) connection = connect();
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const std::string& argument : arguments) {
    argv.push_back(argument.data());
    lengths.push_back(argument.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(connection, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  if (reply == nullptr) {
    // The connection failed or timed out: what it was doing is unknown to us, so it is not
    // used again.
    const std::string why = connection->errstr;
    redisFree(connection);
    // The idle connections most likely went the same way (Redis restarted or stalled): they
    // are dropped too rather than each failing one request later.
    std::vector<redisContext*> idle;
    {
      std::lock_guard<std::mutex> lock(poolMutex_);
      idle.swap(idle_);
    }
    for (redisContext* other : idle) redisFree(other);
    throw StoreUnavailable("Redis did not answer: " + why);
  }
  giveBack(connection);
  // An error reply (loading after a restart, out of memory, read-only replica, a refused
  // command) stores nothing: the caller hears of it as a failure, never as an empty answer.
  // Only a script Redis does not know is left to runScript, which loads it.
  if (reply->type == REDIS_REPLY_ERROR) {
    const std::string error(reply->str, reply->len);
    if (error.rfind("NOSCRIPT", 0) != 0) {
      freeReplyObject(reply);
      throw StoreUnavailable("Redis answered with an error: " + error);
    }
  }
  return Reply(reply);
}

RedisScoreStore::Reply RedisScoreStore::runScript(
    int script, const std::vector<std::string>& keysAndArguments) {
  std::string hash;
  {
    std::lock_guard<std::mutex> lock(poolMutex_);
    hash = scriptHashes_[script];
  }
  if (!hash.empty()) {
    std::vector<std::string> call = {"EVALSHA", hash};
    call.insert(call.end(), keysAndArguments.begin(), keysAndArguments.end());
    Reply reply = command(call);
    if (!reply.isError() || std::string(reply->str, reply->len).rfind("NOSCRIPT", 0) != 0) {
      return reply;
    }
  }
  // Not loaded yet, or Redis forgot it (a restart): load it and run it by its text.
  Reply loaded = command({"SCRIPT", "LOAD", *kScripts[script]});
  if (loaded->type == REDIS_REPLY_STRING) {
    std::lock_guard<std::mutex> lock(poolMutex_);
    scriptHashes_[script].assign(loaded->str, loaded->len);
  }
  std::vector<std::string> call = {"EVAL", *kScripts[script]};
  call.insert(call.end(), keysAndArguments.begin(), keysAndArguments.end());
  return command(call);
}

std::optional<SubmitResult> RedisScoreStore::submit(const Submission& submission,
                                                    const SubmissionOrigin& origin) {
  if (!isGameMode(submission.mode)) return std::nullopt;
  std::vector<std::string> call = purgeKeys();
  call.insert(call.end(),
              {std::to_string(nowSeconds()), std::to_string(kPurgeIntervalSeconds),
               std::to_string(submission.mode), scorePart(submission.score),
               rowPart(submission.level, submission.name), origin.address, origin.record});
  const Reply reply = runScript(SubmitScript, call);
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 4 ||
      reply->element[3]->type != REDIS_REPLY_ARRAY) {
    throw StoreUnavailable("Redis answered a submission with an unexpected reply");
  }
  SubmitResult result;
  result.position = reply->element[0]->integer;
  result.modeCount = reply->element[1]->integer;
  result.purgeDate = formatPurgeDate(reply->element[2]->integer);
  const redisReply& rows = *reply->element[3];
  for (size_t i = 0; i < rows.elements; ++i) {
    result.top.push_back(rowOf(std::string(rows.element[i]->str, rows.element[i]->len)));
  }
  return result;
}

bool RedisScoreStore::insertMany(const std::vector<Submission>& submissions) {
  for (size_t start = 0; start < submissions.size(); start += kSeedBatch) {
    std::vector<std::string> call = purgeKeys();
    call.push_back(std::to_string(nowSeconds()));
    call.push_back(std::to_string(kPurgeIntervalSeconds));
    for (size_t i = start; i < submissions.size() && i < start + kSeedBatch; ++i) {
      const Submission& s = submissions[i];
      if (!isGameMode(s.mode)) return false;
      call.push_back(std::to_string(s.mode));
      call.push_back(scorePart(s.score));
      call.push_back(rowPart(s.level, s.name));
    }
    if (runScript(SeedScript, call).isError()) return false;
  }
  return true;
}

int64_t RedisScoreStore::count(int mode) {
  if (!isGameMode(mode)) return 0;
  const Reply reply = command({"ZCARD", kListKeys[mode - 1]});
  return reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
}

std::vector<ListedScore> RedisScoreStore::top(int mode) {
  if (!isGameMode(mode)) return {};
  std::vector<std::string> call = purgeKeys();
  call.insert(call.end(), {std::to_string(nowSeconds()), std::to_string(kPurgeIntervalSeconds),
                           std::to_string(mode)});
  const Reply reply = runScript(TopScript, call);
  std::vector<ListedScore> rows;
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 ||
      reply->element[1]->type != REDIS_REPLY_ARRAY) {
    throw StoreUnavailable("Redis answered for a list with an unexpected reply");
  }
  const redisReply& members = *reply->element[1];
  for (size_t i = 0; i < members.elements; ++i) {
    rows.push_back(rowOf(std::string(members.element[i]->str, members.element[i]->len)));
  }
  return rows;
}

std::string RedisScoreStore::lastPurgeDate() {
  // The week starts with the first use of the store, as with a new database file.
  command({"SET", kPurgeKey, std::to_string(nowSeconds()), "NX"});
  const Reply reply = command({"GET", kPurgeKey});
  if (reply->type != REDIS_REPLY_STRING) return formatPurgeDate(nowSeconds());
  return formatPurgeDate(std::strtoll(reply->str, nullptr, 10));
}

bool RedisScoreStore::healthy() {
  // Throws StoreUnavailable, with Redis's message, when it does not answer.
  const Reply reply = command({"PING"});
  return reply->type == REDIS_REPLY_STATUS;
}

std::optional<int64_t> RedisScoreStore::countSubmission(const std::string& client) {
  // A counter outlives its minute a little, for the instances whose clocks run behind.
  static const std::string kCountScript = R"lua(
local count = redis.call('INCR', KEYS[1])
if count == 1 then redis.call('EXPIRE', KEYS[1], ARGV[1]) end
return count
)lua";
  const std::string key = "tessellix:flood:" + std::to_string(nowSeconds() / 60) + ":" + client;
  const Reply reply = command({"EVAL", kCountScript, "1", key, "120"});
  if (reply->type != REDIS_REPLY_INTEGER) {
    throw StoreUnavailable("Redis did not count the submission");
  }
  return reply->integer;
}

std::vector<StoredScore> RedisScoreStore::rows(int mode, int64_t limit) {
  std::vector<StoredScore> rows;
  if (!isGameMode(mode)) return rows;
  const Reply members =
      command({"ZRANGE", kListKeys[mode - 1], "0", std::to_string(limit > 0 ? limit - 1 : -1)});
  if (members->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("Redis did not list the rows");
  for (size_t i = 0; i < members->elements; ++i) {
    const std::string member(members->element[i]->str, members->element[i]->len);
    const ListedScore listed = rowOf(member);
    StoredScore row;
    row.id = member.size() >= 24 ? std::strtoll(member.substr(8, 16).c_str(), nullptr, 16) : 0;
    row.mode = mode;
    row.name = listed.name;
    row.level = listed.level;
    row.score = listed.score;
    rows.push_back(std::move(row));
  }
  // The sender, time and record of each row, a thousand rows a call.
  constexpr size_t kBatch = 1000;
  for (size_t start = 0; start < rows.size(); start += kBatch) {
    std::vector<std::string> call = {"HMGET", kRowKeys[mode - 1]};
    for (size_t i = start; i < rows.size() && i < start + kBatch; ++i) {
      call.push_back(std::to_string(rows[i].id));
    }
    const Reply details = command(call);
    if (details->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("Redis did not list the rows");
    for (size_t i = 0; i < details->elements; ++i) {
      if (details->element[i]->type != REDIS_REPLY_STRING) continue;
      const std::string text(details->element[i]->str, details->element[i]->len);
      const size_t first = text.find('\n');
      const size_t second = text.find('\n', first + 1);
      const size_t third = text.find('\n', second + 1);
      if (third == std::string::npos) continue;
      StoredScore& row = rows[start + i];
      row.address = text.substr(first + 1, second - first - 1);
      row.posted = std::strtoll(text.substr(second + 1, third - second - 1).c_str(), nullptr, 10);
      row.record = text.substr(third + 1);
    }
  }
  return rows;
}

int64_t RedisScoreStore::remove(const std::vector<int64_t>& ids) {
  std::vector<std::string> call = {"6",         kListKeys[0], kListKeys[1], kListKeys[2],
                                   kRowKeys[0], kRowKeys[1],  kRowKeys[2]};
  for (const int64_t id : ids) call.push_back(std::to_string(id));
  const Reply reply = runScript(RemoveScript, call);
  if (reply->type != REDIS_REPLY_INTEGER) throw StoreUnavailable("Redis did not remove the rows");
  return reply->integer;
}

bool RedisScoreStore::ban(const Ban& ban) {
  return command({"SADD", kBansKey, banMember(ban)})->type == REDIS_REPLY_INTEGER;
}

bool RedisScoreStore::unban(const Ban& ban) {
  return command({"SREM", kBansKey, banMember(ban)})->type == REDIS_REPLY_INTEGER;
}

std::vector<Ban> RedisScoreStore::bans() {
  const Reply members = command({"SMEMBERS", kBansKey});
  if (members->type != REDIS_REPLY_ARRAY) throw StoreUnavailable("Redis did not list the bans");
  std::vector<Ban> bans;
  for (size_t i = 0; i < members->elements; ++i) {
    const std::string member(members->element[i]->str, members->element[i]->len);
    if (member.rfind("name:", 0) == 0) bans.push_back({Ban::Kind::Name, member.substr(5)});
    if (member.rfind("address:", 0) == 0) bans.push_back({Ban::Kind::Address, member.substr(8)});
  }
  std::sort(bans.begin(), bans.end(), [](const Ban& a, const Ban& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.value < b.value;
  });
  return bans;
}
