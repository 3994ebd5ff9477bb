#include "game/daily_challenge.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/game_context.h"
#include "puzzle/daily_seeds.h"
#include "puzzle/game_record.h"

namespace {

// The game's state now fills its levels from `date`'s seeds, or (0) from the usual source. A
// source set from outside (a test's fixed seeds) is left alone for normal games.
void dealSeedsOf(int32_t date) {
  if (date != 0) {
    useDailySeeds(game.puzzle, date);
  } else if (game.daily.dealtDate != 0) {
    game.puzzle.levelSeed = nullptr;
  }
  game.daily.dealtDate = date;
}

}  // namespace

int32_t dailyChallengeDate() {
  static bool badValueSaid = false;
  if (const char* text = std::getenv("TESSELLIX_DATE"); text != nullptr && *text != '\0') {
    if (const int32_t date = parseIsoDate(text); date != 0) return date;
    if (!badValueSaid) {
      std::fprintf(stderr, "tessellix: TESSELLIX_DATE=%s is not a date YYYY-MM-DD; using today\n",
                   text);
      badValueSaid = true;
    }
  }
  return utcDateOf(static_cast<int64_t>(std::time(nullptr)));
}

void dealNewGameSeeds() {
  dealSeedsOf(game.daily.on ? dailyChallengeDate() : 0);
}

void markDailyRecord(GameRecord& record) {
  record.daily = game.daily.dealtDate != 0;
  record.dailyDate = game.daily.dealtDate;
}

void dealResumedGameSeeds(const GameRecord& record) {
  dealSeedsOf(record.daily ? record.dailyDate : 0);
}
