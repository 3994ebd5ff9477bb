#pragma once

#include <cstdint>

struct GameRecord;

// The daily challenge on the game's side. With the switch of mode select on, a game started there
// is an ordinary game of its mode whose levels are filled from the day's seeds
// (puzzle/daily_seeds.h) and whose record carries the daily mark and the date; its upload is
// ranked in that day's table.
struct DailyChallenge {
  bool on = false;        // mode select's switch: its panels start the day's games
  int32_t dealtDate = 0;  // the day whose seeds fill the game in progress (yyyymmdd), 0: none
  int32_t sentDate = 0;   // the day of the game last sent online, 0 when it was a normal game
};

// The day of the challenge as yyyymmdd: TESSELLIX_DATE=YYYY-MM-DD when it is set (a bad value is
// said once on stderr and left aside), otherwise today's UTC date.
int32_t dailyChallengeDate();

// A game is being started from mode select (after startNewGame): with the switch on its levels
// will come from today's seeds; otherwise from the usual source.
void dealNewGameSeeds();
// The record of a new game was begun: a daily game's gets the daily mark and its date.
void markDailyRecord(GameRecord& record);
// A saved game was resumed from `record`: a daily one goes on with its own day's seeds, however
// many days ago that was.
void dealResumedGameSeeds(const GameRecord& record);
