#pragma once

#include <cstdint>

// Fixed values of the exchange with the score server, shared by the game and our server.
namespace protocol {

inline constexpr const char* kScriptPath = "backend/backend.php";
inline constexpr const char* kUserAgent = "Tessellix/1.0";
inline constexpr const char* kGameId = "tessellix";
// The key both ends use to encipher the form payload: 15 printable ASCII characters.
inline constexpr const char* kPayloadKey = "Lanterns Gusty!";
inline constexpr const char* kOuterField = "data=";
// The form field after the five of a score that carries the text form of the game's record.
inline constexpr const char* kRecordField = "rec";

inline constexpr int kReplyBufferSize = 32768;
inline constexpr int kReplyWaitMs = 10000;
inline constexpr int32_t kVersionWord = 0x00010001;
inline constexpr int kMaxListRows = 20;
inline constexpr int32_t kRejectedCount = -2;
inline constexpr int kMaxReplyNameLength = 15;
inline constexpr int kMaxPlayerNameLength = 14;
inline constexpr int kPurgeDateLength = 11;

inline constexpr int8_t kRowMarker = 1;
inline constexpr int8_t kRowsEndMarker = 2;
inline constexpr int8_t kTextsMarker = 3;
inline constexpr int8_t kEndMarker = 99;

}  // namespace protocol
