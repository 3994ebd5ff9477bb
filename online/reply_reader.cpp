// Reading the score server's reply: the HTTP framing and the typed values of its body. Every
// read stays inside the received length, whatever the reply claims.
#include <algorithm>
#include <cstring>

#include "online/php_backend.h"
#include "online/php_exceptions.h"

namespace {

constexpr char kStatusLine[] = "HTTP/1.1 200 OK";
constexpr int kStatusLength = sizeof(kStatusLine) - 1;
// Bytes that every read must leave unread after the ones it takes.
constexpr int kTrailingSlack = 2;

}  // namespace

void PHPBackend::skipReplyHeaders() {
  const uint8_t* begin = replyBuffer_.data();
  const uint8_t* end = begin + replyLength_;
  if (replyLength_ < kStatusLength || std::memcmp(begin, kStatusLine, kStatusLength) != 0) {
    throw PHPServersideException();
  }
  static constexpr uint8_t kHeaderEnd[] = {'\r', '\n', '\r', '\n'};
  const uint8_t* headersEnd = std::search(begin, end, kHeaderEnd, kHeaderEnd + 4);
  if (headersEnd == end) throw PHPProtocolException();
  const uint8_t* lineEnd = std::find(headersEnd + 4, end, uint8_t{'\n'});
  if (lineEnd == end) throw PHPProtocolException();
  readPos_ = static_cast<int32_t>(lineEnd + 1 - begin);
}

int32_t PHPBackend::readInt32() {
  if (replyLength_ - readPos_ < 4 + kTrailingSlack) throw PHPProtocolException();
  const uint8_t* p = replyBuffer_.data() + readPos_;
  const uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  readPos_ += 4;
  return static_cast<int32_t>(value);
}

int8_t PHPBackend::readByte() {
  if (replyLength_ - readPos_ < 1 + kTrailingSlack) throw PHPProtocolException();
  return static_cast<int8_t>(replyBuffer_[readPos_++]);
}

void PHPBackend::readText(int n, char* buffer, size_t bufferSize) {
  if (bufferSize == 0) throw PHPProtocolException();
  if (n <= 0) {
    buffer[0] = '\0';
    return;
  }
  if (static_cast<size_t>(n) >= bufferSize) throw PHPProtocolException();
  if (replyLength_ - readPos_ < n + kTrailingSlack) throw PHPProtocolException();
  std::memcpy(buffer, replyBuffer_.data() + readPos_, static_cast<size_t>(n));
  buffer[n] = '\0';
  readPos_ += n;
}
