/*
 * Owns a hiredis reply and frees it with freeReplyObject when the Reply is destroyed; the
 * unique_ptr makes it movable but not copyable, and * and -> read it.
 */
#pragma once

#include <hiredis/hiredis.h>

#include <memory>

#include "server/redis_score_store.h"

// A reply, freed with the object.
class RedisScoreStore::Reply {
 public:
  explicit Reply(redisReply* reply) : reply_(reply, freeReplyObject) {}
  const redisReply& operator*() const { return *reply_; }
  const redisReply* operator->() const { return reply_.get(); }
  bool isError() const { return reply_->type == REDIS_REPLY_ERROR; }

 private:
  std::unique_ptr<redisReply, void (*)(void*)> reply_;
};
