#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One finished game as posted by the game, after every check has passed.
struct Submission {
  int mode = 1;        // 1 to 3
  int level = 1;       // 1 to kMaxLevel
  uint32_t score = 0;  // any unsigned 32-bit value
  std::string name;    // 1 to 14 characters of A-Z, 0-9, space, '.' and '!'
};

inline constexpr int kMaxLevel = 127;  // the reply carries the level in one signed byte

// Decodes a request body "data=<hex>": deciphers it with the payload key and checks the five
// form fields (gid "tessellix", dif, lvl, arg, int; each exactly once, nothing else). Returns
// nothing, with the reason in *why when given, for anything that does not pass.
std::optional<Submission> decodeSubmission(std::string_view body, std::string* why = nullptr);
