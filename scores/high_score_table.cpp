#include "scores/high_score_table.h"

#include <cstring>
#include <utility>

namespace {

constexpr const char* kDefaultNames[kHighScoresPerMode] = {
    "ASTRID", "BORIS", "CELESTE", "DORIAN", "ELOISE",
    "FABIAN", "GRETA", "HECTOR",  "IMOGEN", "JASPER",
};
constexpr int32_t kDefaultLevels[kHighScoresPerMode] = {3, 3, 3, 2, 2, 2, 1, 1, 1, 1};

bool isMode(int mode) {
  return mode >= 1 && mode <= kGameModes;
}

// Writes `name` into a 15-byte field: at most 14 characters, the rest zero.
void setName(char (&field)[kHighScoreNameBytes], std::string_view name) {
  std::memset(field, 0, sizeof field);
  const size_t length =
      name.size() < kHighScoreNameBytes - 1 ? name.size() : kHighScoreNameBytes - 1;
  std::memcpy(field, name.data(), length);
}

// Exchanges two names, each written into 15 zero bytes (a name without a zero byte keeps all 15).
void swapNames(HighScoreEntry& a, HighScoreEntry& b) {
  char first[kHighScoreNameBytes] = {};
  char second[kHighScoreNameBytes] = {};
  const std::string_view nameA = highScoreName(a);
  const std::string_view nameB = highScoreName(b);
  std::memcpy(first, nameA.data(), nameA.size());
  std::memcpy(second, nameB.data(), nameB.size());
  std::memcpy(a.name, second, sizeof second);
  std::memcpy(b.name, first, sizeof first);
}

}  // namespace

std::string_view highScoreName(const HighScoreEntry& entry) {
  size_t length = 0;
  while (length < kHighScoreNameBytes && entry.name[length] != 0) ++length;
  return std::string_view(entry.name, length);
}

void fillDefaultHighScores(HighScoreTable& table) {
  for (int mode = 1; mode <= kGameModes; ++mode) {
    for (int i = 0; i < kHighScoresPerMode; ++i) {
      HighScoreEntry& entry = table.entries[mode - 1][i];
      entry = HighScoreEntry{};
      setName(entry.name, kDefaultNames[i]);
      entry.score = static_cast<uint32_t>((200000 - 10000 * i) * mode);
      entry.level = kDefaultLevels[i];
      entry.isNew = 0;
    }
  }
}

bool qualifies(const HighScoreTable& table, int mode, uint32_t score) {
  if (!isMode(mode)) return false;
  return score > table.entries[mode - 1][kHighScoresPerMode - 1].score;
}

void clearNewMarks(HighScoreTable& table, int mode) {
  if (!isMode(mode)) return;
  for (HighScoreEntry& entry : table.entries[mode - 1]) entry.isNew = 0;
}

void insertHighScore(HighScoreTable& table, int mode, const char* name, uint32_t score,
                     int32_t level) {
  if (!isMode(mode)) return;
  clearNewMarks(table, mode);
  HighScoreEntry* entries = table.entries[mode - 1];
  HighScoreEntry& last = entries[kHighScoresPerMode - 1];
  // Read the name before the tenth entry is overwritten: it may be that entry's own name.
  char copied[kHighScoreNameBytes] = {};
  if (name != nullptr) {
    size_t length = 0;
    while (length < kHighScoreNameBytes - 1 && name[length] != 0) ++length;
    std::memcpy(copied, name, length);
  }
  setName(last.name, std::string_view(copied));
  last.isNew = 1;
  last.level = level;
  last.score = score;
  // Bubble sort that passes only strictly smaller scores downwards, so equal scores keep their
  // order. The spare byte stays with its position.
  for (int p = kHighScoresPerMode - 1; p >= 1; --p) {
    for (int j = 0; j < p; ++j) {
      HighScoreEntry& upper = entries[j];
      HighScoreEntry& lower = entries[j + 1];
      if (upper.score >= lower.score) continue;
      swapNames(upper, lower);
      std::swap(upper.score, lower.score);
      std::swap(upper.level, lower.level);
      std::swap(upper.isNew, lower.isNew);
    }
  }
}
