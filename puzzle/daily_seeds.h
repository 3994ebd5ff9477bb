#pragma once

#include <cstdint>
#include <string>

struct PuzzleState;

// The daily challenge: every player of a UTC day gets the same levels in each mode. A day's
// level seeds follow from the date, the mode and the level alone, so the game that deals them
// and the server that checks them agree without talking to each other. Anyone can compute a
// day's seeds in advance; a daily table proves that each game was played by the rules on them.

// A date as yyyymmdd (20261213), the form the game record keeps.
// The UTC date of a time in seconds since the epoch.
int32_t utcDateOf(int64_t secondsSinceEpoch);
// The start of a date's UTC day, in seconds since the epoch.
int64_t dayStartSeconds(int32_t date);
// Whether `date` is a real calendar date (years 1970 to 9999).
bool isCalendarDate(int32_t date);
// The date `days` days after `date` (before it when negative); `date` must be a calendar date.
int32_t addDays(int32_t date, int32_t days);
// "DD-Mon-YYYY" (11 characters), as the score lists show their dates.
std::string formatDayDate(int32_t date);
// "YYYY-MM-DD" read into yyyymmdd; 0 when it is not that form or not a calendar date.
int32_t parseIsoDate(const std::string& text);
// yyyymmdd written as "YYYY-MM-DD".
std::string formatIsoDate(int32_t date);

// The seed that fills `level` (from 1) of the day's game in `mode` (1 to 3).
uint32_t dailyLevelSeed(int32_t date, int32_t mode, int32_t level);

// Makes `state` fill its levels from the day's seeds of its mode: each new level asks for the
// seed of the state's mode and level at that moment, so a resumed game goes on with the right
// ones. The source refers to `state`, which must stay where it is while it holds it.
void useDailySeeds(PuzzleState& state, int32_t date);
