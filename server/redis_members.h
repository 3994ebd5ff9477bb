#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/score_store.h"

// How the Redis store keeps a row in a sorted set, shared by the weekly lists and the daily
// tables.
namespace redis_members {

// A row as a sorted-set member: the score inverted (8 hex digits), the submission's number from
// the global sequence (16 hex digits), the level (3 digits) and the name. Every member of a list
// has the sorted-set score 0, so Redis orders them by these bytes: higher scores first, and of
// equal scores the earlier submission.
inline std::string scorePart(uint32_t score) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", 0xFFFFFFFFu - score);
  return text;
}

inline std::string rowPart(int level, const std::string& name) {
  char text[4];
  std::snprintf(text, sizeof text, "%03d", level);
  return text + name;
}

inline ListedScore rowOf(const std::string& member) {
  ListedScore row;
  if (member.size() < 27) return row;
  row.score =
      0xFFFFFFFFu - static_cast<uint32_t>(std::strtoul(member.substr(0, 8).c_str(), nullptr, 16));
  row.level = std::atoi(member.substr(24, 3).c_str());
  row.name = member.substr(27);
  return row;
}

}  // namespace redis_members
