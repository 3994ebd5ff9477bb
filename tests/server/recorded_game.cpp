#include "tests/server/recorded_game.h"

#include <memory>

#include "puzzle/board.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"
#include "puzzle/puzzle_state.h"
#include "tests/puzzle/largest_group.h"

RecordedGame playRecordedGame(int mode, uint32_t startTime, uint32_t secondsPerLevel) {
  RecordedGame game;
  auto board = std::make_unique<Board>();
  PuzzleState state;
  uint32_t levelTime = startTime;
  state.levelSeed = [&] {
    const uint32_t seed = levelTime;
    levelTime += secondsPerLevel;
    return seed;
  };
  startNewGame(state, mode);
  setupNewGame(*board, state);
  beginGameRecord(game.record, mode);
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
