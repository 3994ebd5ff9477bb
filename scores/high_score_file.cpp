/*
 * Converts the table of thirty scores to and from the 840-byte little-endian file image, and moves
 * that image between memory and the score file. Records are addressed by one flat index that runs
 * through mode 1's ten entries, then mode 2's, then mode 3's, and decoding and encoding share that
 * order through record(). loadHighScores reads at most one file's worth of bytes and decodes
 * whatever whole records arrived, while saveHighScores always encodes and writes the full table.
 */
#include "scores/high_score_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "media/tools/program_folder.h"

namespace {

constexpr const char* kFileName = "HS.raw";
constexpr int kRecords = kGameModes * kHighScoresPerMode;

// Least significant byte first, whatever the host's byte order, so files move between machines
// unchanged.
uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void writeU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// Flat index to mode and entry: index 13 is entries[1][3], the fourth entry of mode 2.
HighScoreEntry& record(HighScoreTable& table, int index) {
  return table.entries[index / kHighScoresPerMode][index % kHighScoresPerMode];
}

const HighScoreEntry& record(const HighScoreTable& table, int index) {
  return table.entries[index / kHighScoresPerMode][index % kHighScoresPerMode];
}

}  // namespace

int decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table) {
  table = HighScoreTable{};
  const size_t whole = size / kHighScoreRecordBytes;
  // A short file yields fewer records: 100 bytes hold 3 whole records (84 bytes), the last 16
  // bytes are ignored, and the other 27 entries stay zero from the reset above.
  const int count = whole < static_cast<size_t>(kRecords) ? static_cast<int>(whole) : kRecords;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = bytes + i * kHighScoreRecordBytes;
    HighScoreEntry& entry = record(table, i);
    std::memcpy(entry.name, p, kHighScoreNameBytes);
    // The name takes offsets 0 to 14 and may lack a zero byte, since offset 15 is the separate
    // spare byte.
    entry.spare = p[15];
    entry.score = readU32(p + 16);
    entry.level = static_cast<int32_t>(readU32(p + 20));
    entry.isNew = static_cast<int32_t>(readU32(p + 24));
  }
  return count;
}

void encodeHighScores(const HighScoreTable& table, uint8_t (&bytes)[kHighScoreFileBytes]) {
  for (int i = 0; i < kRecords; ++i) {
    uint8_t* p = bytes + i * kHighScoreRecordBytes;
    const HighScoreEntry& entry = record(table, i);
    std::memcpy(p, entry.name, kHighScoreNameBytes);
    p[15] = entry.spare;
    writeU32(p + 16, entry.score);
    writeU32(p + 20, static_cast<uint32_t>(entry.level));
    writeU32(p + 24, static_cast<uint32_t>(entry.isNew));
  }
}

void loadHighScores(HighScoreTable& table) {
  const std::string path = makeUserFilePath(kFileName);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    fillDefaultHighScores(table);
    // The result of the write is ignored, so the defaults stay in memory whether or not a file
    // could be made.
    saveHighScores(table);
    return;
  }
  // Only the first 840 bytes matter; a longer file's tail is never read.
  uint8_t bytes[kHighScoreFileBytes];
  size_t size = 0;
  // fread may return fewer bytes than asked for, so reading goes on until the buffer is full or a
  // read yields nothing.
  while (size < sizeof bytes) {
    const size_t n = std::fread(bytes + size, 1, sizeof bytes - size, file);
    if (n == 0) break;
    size += n;
  }
  std::fclose(file);
  decodeHighScores(bytes, size, table);
}

bool saveHighScores(const HighScoreTable& table) {
  uint8_t bytes[kHighScoreFileBytes];
  encodeHighScores(table, bytes);
  return saveUserFile(kFileName, bytes, sizeof bytes);
}
