#pragma once

#include <cstdint>
#include <string_view>

// The ten best games of each of the three game modes, best first.

constexpr int kGameModes = 3;
constexpr int kHighScoresPerMode = 10;
constexpr int kHighScoreNameBytes = 15;

// One game of the table. The layout is also the record layout of the score file: 28 bytes.
struct HighScoreEntry {
  // Upper-case letters, digits, space, "!" and "."; at most 14 characters and a zero byte, the
  // bytes after it zero. A record read from a file may lack the zero byte: use highScoreName.
  char name[kHighScoreNameBytes];
  uint8_t spare;   // not used by the game; 0 in every record it creates
  uint32_t score;  // the game's final score
  int32_t level;   // the level on which the game ended
  int32_t isNew;   // 1 for the entry of the game just finished, otherwise 0
};
static_assert(sizeof(HighScoreEntry) == 28, "a high-score record is 28 bytes");

struct HighScoreTable {
  HighScoreEntry entries[kGameModes][kHighScoresPerMode] = {};
};

// The name of an entry: up to its zero byte, or all 15 bytes when it has none.
std::string_view highScoreName(const HighScoreEntry& entry);

// The table of a first start: the same ten names in every mode, scores from 200,000 down to
// 110,000 in steps of 10,000, multiplied by the mode, on levels 3, 3, 3, 2, 2, 2, 1, 1, 1, 1.
void fillDefaultHighScores(HighScoreTable& table);

// True when `score` beats the tenth entry of `mode` (an equal score does not). False for a mode
// outside 1..3.
bool qualifies(const HighScoreTable& table, int mode, uint32_t score);

// Clears the new-entry mark of the ten entries of `mode`.
void clearNewMarks(HighScoreTable& table, int mode);

// Puts a finished game into `mode`'s table in place of its tenth entry, marked as new, and
// orders the table by score with a stable sort: an entry equal to an older one stays below it.
// The name is cut to 14 characters. Nothing happens for a mode outside 1..3.
void insertHighScore(HighScoreTable& table, int mode, const char* name, uint32_t score,
                     int32_t level);
