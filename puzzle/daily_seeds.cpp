/*
 * Date arithmetic on yyyymmdd integers and the derivation of daily level seeds. Dates are turned
 * into day counts since 1970-01-01 and back by civil-calendar arithmetic on 400-year eras, and the
 * other date functions build on that pair. dailyLevelSeed hashes date, mode and level through a
 * 64-bit mix, and useDailySeeds installs it as the state's seed source.
 */
#include "puzzle/daily_seeds.h"

#include <cstdio>

#include "puzzle/puzzle_state.h"

namespace {

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the civil-calendar
// arithmetic on eras of 400 years).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int32_t civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

int64_t daysOf(int32_t date) {
  return daysFromCivil(date / 10000, date / 100 % 100, date % 100);
}

// A 64-bit mix with good avalanche: nearby inputs give unrelated outputs.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

int32_t utcDateOf(int64_t secondsSinceEpoch) {
  int64_t days = secondsSinceEpoch / 86400;
  // Division truncates toward zero, so negative times are moved down one day: -1 second first
  // gives 0 days, then -1, which is the date 19691231.
  if (secondsSinceEpoch % 86400 < 0) --days;
  return civilFromDays(days);
}

int64_t dayStartSeconds(int32_t date) {
  return daysOf(date) * 86400;
}

bool isCalendarDate(int32_t date) {
  const int32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // The round trip exposes days past the end of a month: 20260230 counts as 2 March and comes back
  // as 20260302, which differs.
  return civilFromDays(daysFromCivil(year, month, day)) == date;
}

int32_t addDays(int32_t date, int32_t days) {
  return civilFromDays(daysOf(date) + days);
}

std::string formatDayDate(int32_t date) {
  const int month = date / 100 % 100;
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%s-%04d", date % 100,
                month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???", date / 10000 % 10000);
  return text;
}

int32_t parseIsoDate(const std::string& text) {
  // Example: "2026-02-30" passes the shape test and reads as 20260230, but isCalendarDate refuses
  // it, so 0 is returned.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  int32_t value = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return isCalendarDate(value) ? value : 0;
}

std::string formatIsoDate(int32_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000 % 10000, date / 100 % 100,
                date % 100);
  return text;
}

uint32_t dailyLevelSeed(int32_t date, int32_t mode, int32_t level) {
  // Date, mode and level occupy separate bit ranges of the key while level stays below 2^24 and
  // mode below 256, so distinct triples give distinct keys.
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(date)) << 32) ^
                       (static_cast<uint64_t>(static_cast<uint32_t>(mode)) << 24) ^
                       static_cast<uint32_t>(level);
  return static_cast<uint32_t>(mix(mix(key) ^ 0x7E55E11Full));
}

void useDailySeeds(PuzzleState& state, int32_t date) {
  // The lambda reads gameMode and level when it is called, not when it is installed, and it holds
  // a reference to state.
  state.levelSeed = [&state, date] { return dailyLevelSeed(date, state.gameMode, state.level); };
}
