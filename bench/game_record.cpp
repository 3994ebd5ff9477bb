// Figures of the game record: the size of its text form for whole bot games of each mode, the
// time to write the save of the game in progress (median and 99th percentile), and the time to
// resume the longest of those games (decode and replay). A level of removals and undos
// alternating up to the bound gives the replay's cost an action, the worst a record can ask.
// Usage: bench_game_record [games per mode, default 40] [writes, default 400]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "media/tools/program_folder.h"
#include "puzzle/game_record.h"
#include "puzzle/group_rules.h"
#include "tests/puzzle/record_bot.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const size_t index = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

size_t actionCount(const GameRecord& record) {
  size_t count = 0;
  for (const RecordedLevel& level : record.levels) count += level.actions.size();
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const int writes = argc > 2 ? std::max(10, std::atoi(argv[2])) : 400;
  auto board = std::make_unique<Board>();
  GameRecord longest;
  for (int mode = 1; mode <= 3; ++mode) {
    std::vector<double> bytes, perAction;
    size_t levels = 0, actions = 0;
    for (int g = 0; g < games; ++g) {
      PuzzleState state;
      GameRecord record;
      playBotGame(mode, 7919u * static_cast<uint32_t>(g + 1) + static_cast<uint32_t>(mode), *board,
                  state, record);
      const std::string text = encodeGameRecord(record);
      bytes.push_back(static_cast<double>(text.size()));
      levels += record.levels.size();
      actions += actionCount(record);
      perAction.push_back(static_cast<double>(text.size() - 6 - 7 * record.levels.size()) /
                          static_cast<double>(actionCount(record)));
      if (actionCount(record) > actionCount(longest)) longest = record;
    }
    std::printf(
        "mode %d: %d bot games, %.1f levels and %.1f actions a game; text form bytes min %.0f "
        "median %.0f max %.0f; %.2f bytes an action\n",
        mode, games, static_cast<double>(levels) / games, static_cast<double>(actions) / games,
        percentile(bytes, 0.0), percentile(bytes, 0.5), percentile(bytes, 1.0),
        percentile(perAction, 0.5));
  }

  const std::string longestText = encodeGameRecord(longest);
  std::printf("longest bot game: mode %d, %zu levels, %zu actions, %zu bytes\n", longest.gameMode,
              longest.levels.size(), actionCount(longest), longestText.size());

  TempFolder folder;
  folder.useAsProgramFolder();
  std::vector<double> writeTimes;
  for (int i = 0; i < writes; ++i) {
    const Clock::time_point start = Clock::now();
    writeSavedGame(longest);
    writeTimes.push_back(millisecondsSince(start));
  }
  std::printf(
      "save write (temporary file, flush to disk, rename), %d writes of %zu bytes: "
      "median %.3f ms, p99 %.3f ms\n",
      writes, longestText.size(), percentile(writeTimes, 0.5), percentile(writeTimes, 0.99));

  // In the game the write runs on the save's own thread: the frame only encodes and hands over.
  std::vector<double> queueTimes;
  for (int i = 0; i < writes; ++i) {
    const Clock::time_point start = Clock::now();
    queueSavedGame(longest);
    queueTimes.push_back(millisecondsSince(start));
    if (i % 8 == 7) flushSavedGame();
  }
  stopSavedGameWriter();
  std::printf(
      "the frame's share of a save (encode, hand to the writer thread): median %.4f ms, "
      "p99 %.4f ms\n",
      percentile(queueTimes, 0.5), percentile(queueTimes, 0.99));

  std::vector<double> resumeTimes;
  for (int i = 0; i < 50; ++i) {
    PuzzleState state;
    GameRecord decoded;
    const Clock::time_point start = Clock::now();
    const ReplayOutcome outcome = loadGameRecord(longestText, decoded, *board, state);
    resumeTimes.push_back(millisecondsSince(start));
    if (outcome.error != RecordError::None) std::printf("replay refused the longest game!\n");
  }
  std::printf("resume of the longest game (decode and replay): median %.3f ms, p99 %.3f ms\n",
              percentile(resumeTimes, 0.5), percentile(resumeTimes, 0.99));

  // A level of removal and undo alternating to the bound on the first level of a bot game.
  GameRecord grind;
  beginGameRecord(grind, 1);
  recordLevel(grind, longest.levels[0].seed);
  const RecordedAction first = longest.levels[0].actions[0];
  while (grind.levels[0].actions.size() + 2 <= kGameRecordMaxActionsPerLevel) {
    recordRemoval(grind, first.cell);
    recordUndo(grind);
  }
  PuzzleState state;
  const Clock::time_point start = Clock::now();
  const ReplayOutcome outcome = replayGameRecord(grind, *board, state);
  const double ms = millisecondsSince(start);
  std::printf(
      "a level of %zu actions (removal, undo, ...): replayed in %.3f ms (%s), %.2f us an "
      "action; the bounds allow %d actions: about %.0f ms\n",
      grind.levels[0].actions.size(), ms, describeRecordError(outcome.error),
      ms * 1000.0 / static_cast<double>(grind.levels[0].actions.size()),
      kGameRecordMaxLevels * kGameRecordMaxActionsPerLevel,
      ms * kGameRecordMaxLevels * kGameRecordMaxActionsPerLevel /
          static_cast<double>(grind.levels[0].actions.size()));
  std::printf("longest text form within the bounds: %zu bytes\n", kGameRecordMaxTextBytes);
  return 0;
}
