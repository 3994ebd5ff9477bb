/*
 * Turns a posted body into a Submission. It strips the outer field name, deciphers the hex
 * remainder, requires pure ASCII and splits the result into form fields. Each field name is
 * matched to a slot in a fixed table, so an unknown or repeated name fails before any value is
 * read. Values are then checked against fixed bounds, and the first failing check returns nothing,
 * with a fixed reason in *why when given.
 */
#include "server/submission_decoder.h"

#include <array>

#include "online/form_encoding.h"
#include "online/payload_cipher.h"
#include "online/protocol_constants.h"

namespace {

std::optional<Submission> refuse(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// Plain decimal digits only (no sign, no spaces), at most ten of them, within [low, high].
std::optional<uint64_t> parseNumber(const std::string& text, uint64_t low, uint64_t high) {
  // Ten digits cap the value at 9999999999, which fits in uint64_t, so the accumulation cannot
  // overflow. For example, "4294967296" parses but fails the UINT32_MAX bound.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '!';
}

bool isRecordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<Submission> decodeSubmission(std::string_view body, std::string* why) {
  const std::string_view outer = protocol::kOuterField;
  if (body.substr(0, outer.size()) != outer) return refuse(why, "body is not data=");
  const std::string_view hex = body.substr(outer.size());
  if (hex.empty()) return refuse(why, "empty payload");
  auto plain = decipherPayload(hex, protocol::kPayloadKey);
  if (!plain) return refuse(why, "payload is not hexadecimal");
  for (const char c : *plain) {
    if (static_cast<unsigned char>(c) >= 0x80) return refuse(why, "payload is not ASCII");
  }
  auto fields = parseFormBody(*plain);
  if (!fields) return refuse(why, "malformed form fields");

  static constexpr std::array<std::string_view, 6> kNames = {"gid", "dif", "lvl",
                                                             "arg", "int", protocol::kRecordField};
  std::array<const std::string*, 6> values{};
  for (const auto& [name, value] : *fields) {
    // Linear search over the six names; index ends equal to kNames.size() when the name is not
    // among them.
    size_t index = 0;
    while (index < kNames.size() && kNames[index] != name) ++index;
    if (index == kNames.size()) return refuse(why, "unknown field");
    if (values[index] != nullptr) return refuse(why, "repeated field");
    values[index] = &value;
  }
  // Only the first five slots are required; the sixth, the record, may be absent.
  for (size_t index = 0; index < 5; ++index) {
    if (values[index] == nullptr) return refuse(why, "missing field");
  }

  if (*values[0] != protocol::kGameId) return refuse(why, "wrong game id");
  const auto mode = parseNumber(*values[1], 1, 3);
  if (!mode) return refuse(why, "game mode out of range");
  const auto level = parseNumber(*values[2], 1, kMaxLevel);
  if (!level) return refuse(why, "level out of range");
  const std::string& name = *values[3];
  // The length is counted in the decoded bytes, after form unescaping.
  if (name.empty() || name.size() > static_cast<size_t>(protocol::kMaxPlayerNameLength)) {
    return refuse(why, "name length out of range");
  }
  for (const char c : name) {
    if (!isNameCharacter(c)) return refuse(why, "name holds a character outside the set");
  }
  const auto score = parseNumber(*values[4], 0, UINT32_MAX);
  if (!score) return refuse(why, "score out of range");

  const std::string* record = values[5];
  // A record field that is present must hold at least one character; only its characters are
  // checked here.
  if (record != nullptr) {
    if (record->empty()) return refuse(why, "empty game record");
    for (const char c : *record) {
      if (!isRecordCharacter(c)) return refuse(why, "game record holds a character outside");
    }
  }

  Submission submission;
  submission.mode = static_cast<int>(*mode);
  submission.level = static_cast<int>(*level);
  submission.score = static_cast<uint32_t>(*score);
  submission.name = name;
  if (record != nullptr) submission.record = *record;
  return submission;
}
