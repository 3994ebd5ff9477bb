/*
 * Builds a game record as play goes on and names its errors. beginGameRecord resets the record;
 * recordLevel opens a level, and recordRemoval and recordUndo append to the latest level, all
 * through the same bound checks. Once pastBounds is set, every later append is refused, so a
 * record stops at the first step it could not hold.
 */
#include "puzzle/game_record.h"

const char* describeRecordError(RecordError error) {
  switch (error) {
    case RecordError::None:
      return "no error";
    case RecordError::UnknownVersion:
      return "unknown record version";
    case RecordError::BadCharacter:
      return "a byte other than an ASCII letter or digit";
    case RecordError::Truncated:
      return "the record ends early";
    case RecordError::BadMode:
      return "no such game mode";
    case RecordError::BadDailyMark:
      return "bad daily mark or date";
    case RecordError::NoLevels:
      return "a record without a level";
    case RecordError::BadSeed:
      return "a level seed above 32 bits";
    case RecordError::CellOutsideBoard:
      return "a cell outside the board";
    case RecordError::TooManyLevels:
      return "more levels than a record may hold";
    case RecordError::TooManyActions:
      return "more actions on a level than a record may hold";
    case RecordError::TrailingBytes:
      return "bytes after the last level";
    case RecordError::EmptyCell:
      return "marking from an empty cell";
    case RecordError::LoneBlock:
      return "marking from a block without a neighbour of its colour";
    case RecordError::NoUndo:
      return "an undo when none is available";
    case RecordError::ActionAfterLevelEnd:
      return "an action after the level ended";
    case RecordError::LevelNotEnded:
      return "a next level before the level ended";
    case RecordError::LevelAfterGameOver:
      return "a level after the game was over";
  }
  // Reached only for a value outside the enumerators, which the switch does not cover.
  return "unknown error";
}

void beginGameRecord(GameRecord& record, int32_t mode) {
  record = GameRecord{};
  record.gameMode = mode;
}

bool recordLevel(GameRecord& record, uint32_t seed) {
  // Example: with 100 levels already held, a 101st is refused and pastBounds is set, after which
  // removals and undos are refused too.
  if (record.pastBounds || record.levels.size() >= kGameRecordMaxLevels) {
    record.pastBounds = true;
    return false;
  }
  record.levels.push_back(RecordedLevel{seed, {}});
  return true;
}

namespace {

// An action before any level has nowhere to go and counts as past bounds; an undo skips the cell
// check because its cell is not used.
bool recordAction(GameRecord& record, RecordedAction action) {
  if (record.pastBounds || record.levels.empty() ||
      record.levels.back().actions.size() >= kGameRecordMaxActionsPerLevel ||
      (!action.undo && (action.cell < 0 || action.cell >= kGameRecordCells))) {
    record.pastBounds = true;
    return false;
  }
  record.levels.back().actions.push_back(action);
  return true;
}

}  // namespace

bool recordRemoval(GameRecord& record, int32_t cell) {
  return recordAction(record, RecordedAction{false, cell});
}

bool recordUndo(GameRecord& record) {
  return recordAction(record, RecordedAction{true, 0});
}
