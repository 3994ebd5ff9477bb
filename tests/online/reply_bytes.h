#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds score-server replies byte by byte for tests: the HTTP head, the line before the data,
// and the typed values of the body.
class ReplyBytes {
 public:
  ReplyBytes& text(const std::string& s);
  ReplyBytes& int32(int32_t value);
  ReplyBytes& byte(int value);
  ReplyBytes& row(const std::string& name, int extra, int level, int32_t score);
  const std::string& str() const { return bytes_; }

  // A well-formed reply: "HTTP/1.1 200 OK" head, a chunk-size line, count rows named
  // "PLAYER<i>" with scores falling from 1000, position, the date and the two notices, 99 and
  // the closing CR LF. nameLength, when given, replaces the first row's name by that many 'N'.
  static std::string valid(int32_t count, int32_t position = 3, int nameLength = -1);
  static std::string head();

 private:
  std::string bytes_;
};
