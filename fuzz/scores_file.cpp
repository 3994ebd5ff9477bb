// Feeds arbitrary bytes to the score-file reader and uses the table the way the game does:
// names are read, the table is written back, a game is checked and inserted.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scores/high_score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HighScoreTable table;
  const int records = decodeHighScores(data, size, table);
  const size_t whole = size / kHighScoreRecordBytes;
  if (records != static_cast<int>(whole < 30 ? whole : 30)) std::abort();

  size_t nameBytes = 0;
  for (const auto& mode : table.entries) {
    for (const HighScoreEntry& entry : mode) nameBytes += highScoreName(entry).size();
  }
  if (nameBytes > 30 * kHighScoreNameBytes) std::abort();

  // The whole records come back out byte for byte.
  uint8_t encoded[kHighScoreFileBytes];
  encodeHighScores(table, encoded);
  const size_t kept = static_cast<size_t>(records) * kHighScoreRecordBytes;
  if (kept > 0 && std::memcmp(encoded, data, kept) != 0) std::abort();

  const uint32_t score = size >= 4 ? static_cast<uint32_t>(data[0]) << 24 | data[size - 1] : 1;
  for (int mode = 0; mode <= 4; ++mode) {
    if (qualifies(table, mode, score)) insertHighScore(table, mode, "FUZZ", score, 1);
    clearNewMarks(table, mode);
  }
  return 0;
}
