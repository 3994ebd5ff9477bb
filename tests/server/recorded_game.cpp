/*
 * Drives a bot through a whole game using the play screen's own calls, and captures the game as a
 * record plus its text encoding. Both entry points set the state's seed source and begin the
 * record, then hand off to playGame. That loop logs each level's seed, each removal and each undo
 * in the order they happen, and copies the result fields at game over.
 */
#include "tests/server/recorded_game.h"

#include <memory>

#include "puzzle/board.h"
#include "puzzle/daily_seeds.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"
#include "puzzle/puzzle_state.h"
#include "tests/puzzle/largest_group.h"

namespace {

// Plays the game on a state whose seed source is set, into a record begun for it.
RecordedGame playGame(int mode, PuzzleState& state, RecordedGame game) {
  auto board = std::make_unique<Board>();
  startNewGame(state, mode);
  setupNewGame(*board, state);
  // The seed is recorded right after setup, so each level's entry in the record comes before any
  // move made on that level.
  recordLevel(game.record, state.levelSeedUsed);
  judgeLevel(*board, state);
  bool undone = false;
  while (!state.gameOver) {
    if (state.levelOver) {
      continueToNextLevel(*board, state);
      recordLevel(game.record, state.levelSeedUsed);
      judgeLevel(*board, state);
      undone = false;
      continue;
    }
    const int cell = largestGroupCell(*board);
    pressBoardCell(*board, state, cell);
    pressBoardCell(*board, state, cell);
    recordRemoval(game.record, cell);
    finishRemovalNow(*board, state);
    judgeLevel(*board, state);
    // undone is cleared on every new level, so at most one undo is taken per level, and only after
    // a removal that leaves the level open.
    if (!undone && !state.levelOver) {
      pressUndo(*board, state);
      recordUndo(game.record);
      judgeLevel(*board, state);
      undone = true;
    }
  }
  game.text = encodeGameRecord(game.record);
  game.mode = mode;
  game.level = state.level;
  game.score = state.score;
  return game;
}

}  // namespace

RecordedGame playRecordedGame(int mode, uint32_t startTime, uint32_t secondsPerLevel) {
  PuzzleState state;
  uint32_t levelTime = startTime;
  // The lambda advances levelTime by reference on each call: with startTime 1000 and 90 seconds
  // per level, the levels get 1000, 1090 and 1180.
  state.levelSeed = [&] {
    const uint32_t seed = levelTime;
    levelTime += secondsPerLevel;
    return seed;
  };
  RecordedGame game;
  beginGameRecord(game.record, mode);
  return playGame(mode, state, std::move(game));
}

RecordedGame playDailyGame(int mode, int32_t date) {
  PuzzleState state;
  useDailySeeds(state, date);
  RecordedGame game;
  beginGameRecord(game.record, mode);
  game.record.daily = true;
  game.record.dailyDate = date;
  return playGame(mode, state, std::move(game));
}
