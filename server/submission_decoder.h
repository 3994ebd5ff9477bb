#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol_constants.h"
#include "puzzle/game_record.h"

// One finished game as posted by the game, after every check has passed.
struct Submission {
  int mode = 1;        // 1 to 3
  int level = 1;       // 1 to kMaxLevel
  uint32_t score = 0;  // any unsigned 32-bit value
  std::string name;    // 1 to 14 characters of A-Z, 0-9, space, '.' and '!'
  // The text form of the game's record when the client sent one: ASCII letters and digits,
  // checked here for its characters only (the replay checks what it says).
  std::optional<std::string> record = std::nullopt;
};

inline constexpr int kMaxLevel = 127;  // the reply carries the level in one signed byte

// The longest form body of a submission that passes the checks: the five fields at their
// longest (each of the name's characters escaped as three bytes) and a record at the longest
// its bounds allow.
inline constexpr size_t kLongestSubmissionForm =
    std::string_view("gid=tessellix&dif=3&lvl=127&arg=").size() +
    3 * protocol::kMaxPlayerNameLength + std::string_view("&int=4294967295&rec=").size() +
    kGameRecordMaxTextBytes;

// Decodes a request body "data=<hex>": deciphers it with the payload key and checks the five
// form fields (gid "tessellix", dif, lvl, arg, int; each exactly once) and the optional sixth,
// rec, the game's record; nothing else. Returns nothing, with the reason in *why when given, for
// anything that does not pass.
std::optional<Submission> decodeSubmission(std::string_view body, std::string* why = nullptr);
