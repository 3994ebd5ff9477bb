/*
 * Builds reply bytes by appending to one string through chainable calls: raw text, single bytes,
 * and 32-bit integers written lowest byte first. A row is a byte 1, a length byte, the name, two
 * single bytes and a score. valid() chains these after head() into a complete reply ending with a
 * 99 byte and CR LF.
 */
#include "reply_bytes.h"

ReplyBytes& ReplyBytes::text(const std::string& s) {
  bytes_ += s;
  return *this;
}

ReplyBytes& ReplyBytes::int32(int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Example: 0x00010001 is written as the bytes 01 00 01 00.
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(u >> shift));
  return *this;
}

ReplyBytes& ReplyBytes::byte(int value) {
  bytes_.push_back(static_cast<char>(value));
  return *this;
}

ReplyBytes& ReplyBytes::row(const std::string& name, int extra, int level, int32_t score) {
  byte(1).byte(static_cast<int>(name.size())).text(name).byte(extra).byte(level).int32(score);
  return *this;
}

std::string ReplyBytes::head() {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
         "Transfer-Encoding: chunked\r\n\r\n1a2\r\n";
}

std::string ReplyBytes::valid(int32_t count, int32_t position, int nameLength) {
  ReplyBytes r;
  r.text(head()).int32(0x00010001).int32(count);
  for (int i = 0; i < count; ++i) {
    std::string name = "PLAYER" + std::to_string(i + 1);
    if (i == 0 && nameLength >= 0) name = std::string(static_cast<size_t>(nameLength), 'N');
    r.row(name, 0, i + 1, 1000 - i);
  }
  r.byte(2).int32(position).byte(3).text("05-Dec-2026");
  r.byte(9).text("Welcome 1").byte(9).text("Welcome 2").byte(99).text("\r\n");
  return r.str();
}
