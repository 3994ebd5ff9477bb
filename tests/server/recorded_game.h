#pragma once

#include <cstdint>
#include <string>

#include "puzzle/game_record.h"

// A whole game played by a bot through the play screen's steps and kept as its record, as the
// game keeps it. The bot removes the largest group each time and takes back the first removal
// of each level that does not end it, so records hold undos too. Its levels are seeded with
// times as the game seeds them: the first level began at `startTime` (seconds since the epoch),
// each later one `secondsPerLevel` after the one before.
struct RecordedGame {
  GameRecord record;
  std::string text;  // the record's text form
  int mode = 1;
  int level = 1;       // the level the game ended on
  uint32_t score = 0;  // its final score
};

RecordedGame playRecordedGame(int mode, uint32_t startTime, uint32_t secondsPerLevel = 90);

// The same bot's game of the daily challenge of `date` (yyyymmdd) in `mode`: its levels filled
// from the day's seeds and its record marked daily with the date.
RecordedGame playDailyGame(int mode, int32_t date);
