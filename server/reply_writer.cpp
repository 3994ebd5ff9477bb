/*
 * Builds the byte replies the game reads. ReplyData appends little-endian 32-bit words, single
 * bytes and length-prefixed texts to one string. writeListReply lays out the version word, the
 * rows, the position, the padded purge date and two notices before the end marker;
 * writeRefusedReply sends only the version word and the rejected count.
 */
#include "server/reply_writer.h"

#include <algorithm>
#include <cstdint>

#include "online/protocol_constants.h"

namespace {

class ReplyData {
 public:
  void int32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    // Low byte first: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(u >> shift));
  }
  void byte(int value) { bytes_.push_back(static_cast<char>(value)); }
  // A text of at most maxLength bytes after its length byte.
  void text(const std::string& s, size_t maxLength) {
    // A longer text is cut to maxLength, so its length byte always matches the bytes that follow.
    const size_t length = std::min(s.size(), maxLength);
    byte(static_cast<int>(length));
    bytes_.append(s, 0, length);
  }
  std::string take() { return std::move(bytes_); }
  std::string& raw() { return bytes_; }

 private:
  std::string bytes_;
};

constexpr size_t kMaxNoticeLength = 127;

}  // namespace

std::string writeListReply(const SubmitResult& result, const std::string& playerName) {
  ReplyData data;
  data.int32(protocol::kVersionWord);
  data.int32(static_cast<int32_t>(result.top.size()));
  for (const ListedScore& row : result.top) {
    data.byte(protocol::kRowMarker);
    data.text(row.name, protocol::kMaxReplyNameLength);
    data.byte(0);  // the spare per-row value, unused by this server
    data.byte(std::clamp(row.level, 0, 127));
    data.int32(static_cast<int32_t>(row.score));
  }
  data.byte(protocol::kRowsEndMarker);
  // A position beyond INT32_MAX is capped there rather than wrapped.
  data.int32(static_cast<int32_t>(std::min<int64_t>(result.position, INT32_MAX)));
  data.byte(protocol::kTextsMarker);
  std::string date = result.purgeDate;
  // The date field has a fixed width: a shorter date is padded with spaces, a longer one cut.
  date.resize(protocol::kPurgeDateLength, ' ');
  data.raw() += date;
  data.text("Well played, " + playerName + " - your score is on the list.", kMaxNoticeLength);
  data.text(std::to_string(result.modeCount) + (result.modeCount == 1 ? " score" : " scores") +
                (result.daily ? " in this mode's table of the day."
                              : " in this mode since the last purge."),
            kMaxNoticeLength);
  data.byte(protocol::kEndMarker);
  return data.take();
}

std::string writeRefusedReply() {
  ReplyData data;
  data.int32(protocol::kVersionWord);
  data.int32(protocol::kRejectedCount);
  return data.take();
}
