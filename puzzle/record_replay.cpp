/*
 * Replays a recorded game by feeding its actions through the player actions, so each recorded
 * removal has to be legal under the rules. replayGameRecord silences the sound, makes each level's
 * filling take its seed from the record, starts a new game and walks the levels in order.
 * replayLevel handles one level's actions. Replay stops at the first fault and reports its level
 * and action, with the state as far as it got.
 */
#include <utility>

#include "puzzle/game_record.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"

namespace {

// A removal as the player makes it: the press that marks from the recorded cell, then a press
// on the marked group (the recorded cell is part of it) that starts the removal.
RecordError replayRemoval(Board& board, PuzzleState& state, int32_t cell) {
  if (!isCellInBoard(board, cell)) return RecordError::CellOutsideBoard;
  if (board.cells[cell].colour == 0) return RecordError::EmptyCell;
  // Checking first gives a specific error, where pressBoardCell would only report such a press.
  if (!hasMatchingNeighbour(board, cell)) return RecordError::LoneBlock;
  pressBoardCell(board, state, cell);
  // The first press marks the group, the pressed cell included, so this one finds it marked and
  // starts the removal.
  pressBoardCell(board, state, cell);
  return RecordError::None;
}

RecordError replayLevel(const std::vector<RecordedAction>& actions, Board& board,
                        PuzzleState& state, int32_t& actionIndex) {
  if (actions.size() > kGameRecordMaxActionsPerLevel) return RecordError::TooManyActions;
  const int32_t count = static_cast<int32_t>(actions.size());
  for (actionIndex = 0; actionIndex < count; ++actionIndex) {
    // Any action recorded after the level ran out of moves is rejected.
    if (state.levelOver) return RecordError::ActionAfterLevelEnd;
    const RecordedAction& action = actions[static_cast<size_t>(actionIndex)];
    if (action.undo) {
      if (!pressUndo(board, state)) return RecordError::NoUndo;
      judgeLevel(board, state);
      continue;
    }
    const RecordError error = replayRemoval(board, state, action.cell);
    if (error != RecordError::None) return error;
    // As in play, the remain flag is set right after scoring; a following undo does not reset it.
    updateRemainSound(state);
    // An undo pressed while the blocks still vanish comes before the settling and the
    // judgement: after a removal that ends the level it is the only undo the game allows.
    if (actionIndex + 1 < count && actions[static_cast<size_t>(actionIndex) + 1].undo) {
      ++actionIndex;
      // Its result is not checked, since the removal just started has set undoAvailable.
      pressUndo(board, state);
    } else {
      finishRemovalNow(board, state);
    }
    judgeLevel(board, state);
  }
  return RecordError::None;
}

}  // namespace

ReplayOutcome replayGameRecord(const GameRecord& record, Board& board, PuzzleState& state) {
  ReplayOutcome outcome;
  auto finish = [&](RecordError error) {
    outcome.error = error;
    outcome.gameMode = state.gameMode;
    outcome.level = state.level;
    outcome.score = state.score;
    outcome.levelOver = state.levelOver;
    outcome.gameOver = state.gameOver;
    return outcome;
  };
  if (record.gameMode < 1 || record.gameMode > 3) return finish(RecordError::BadMode);
  if (record.levels.empty()) return finish(RecordError::NoLevels);
  if (record.levels.size() > kGameRecordMaxLevels) return finish(RecordError::TooManyLevels);

  // Silent, and seeded from the record; the caller's listener and seed source come back after.
  RuleSoundListener sound = std::exchange(state.playSound, nullptr);
  std::function<uint32_t()> seedSource = std::move(state.levelSeed);
  size_t levelIndex = 0;
  // levelIndex is captured by reference, so each level's set-up reads the seed of the level being
  // replayed; the lambda refers to locals and is replaced before returning.
  state.levelSeed = [&record, &levelIndex] { return record.levels[levelIndex].seed; };

  RecordError error = RecordError::None;
  int32_t actionIndex = -1;
  startNewGame(state, record.gameMode);
  setupNewGame(board, state);
  state.markingCell = -1;
  // Judged before any action, as the play screen does each frame, so a first board without moves
  // ends the level at once.
  judgeLevel(board, state);
  for (; levelIndex < record.levels.size(); ++levelIndex) {
    // Left at -1 when the fault comes before any action of the level.
    actionIndex = -1;
    if (levelIndex > 0) {
      if (state.gameOver) {
        error = RecordError::LevelAfterGameOver;
        break;
      }
      if (!state.levelOver) {
        error = RecordError::LevelNotEnded;
        break;
      }
      continueToNextLevel(board, state);
      judgeLevel(board, state);
    }
    error = replayLevel(record.levels[levelIndex].actions, board, state, actionIndex);
    if (error != RecordError::None) break;
  }
  // No selection is left on the board after replay.
  clearMarks(board);
  state.markingCell = -1;

  state.playSound = std::move(sound);
  state.levelSeed = std::move(seedSource);
  if (error != RecordError::None) {
    outcome.levelIndex = static_cast<int32_t>(levelIndex);
    outcome.actionIndex = actionIndex;
  }
  return finish(error);
}

RecordError replayLevelActions(const std::vector<RecordedAction>& actions, Board& board,
                               PuzzleState& state, int32_t* actionIndex) {
  // Replays one level on the current board and state with the sound off, leaving the seed source
  // alone; actionIndex, if given, gets where replay stopped.
  RuleSoundListener sound = std::exchange(state.playSound, nullptr);
  int32_t index = 0;
  const RecordError error = replayLevel(actions, board, state, index);
  state.playSound = std::move(sound);
  if (actionIndex != nullptr) *actionIndex = index;
  return error;
}

ReplayOutcome loadGameRecord(std::string_view text, GameRecord& record, Board& board,
                             PuzzleState& state) {
  const RecordError error = decodeGameRecord(text, record);
  // A text that fails to decode returns only the error; board and state are not touched.
  if (error != RecordError::None) {
    ReplayOutcome outcome;
    outcome.error = error;
    return outcome;
  }
  return replayGameRecord(record, board, state);
}
