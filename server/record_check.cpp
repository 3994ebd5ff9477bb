/*
 * Replays the row's record into a fresh game record, board and state, then sorts the row into
 * Unrecorded, Refused, Differs or Matches, with a sentence for the operator in the middle two
 * cases.
 */
#include "server/record_check.h"

#include "puzzle/board.h"
#include "puzzle/game_record.h"
#include "puzzle/puzzle_state.h"

RecordCheck checkStoredRecord(const StoredScore& row) {
  if (row.record.empty()) return {RecordCheck::Verdict::Unrecorded, {}};
  GameRecord record;
  Board board;
  PuzzleState state;
  const ReplayOutcome outcome = loadGameRecord(row.record, record, board, state);
  if (outcome.error != RecordError::None) {
    return {RecordCheck::Verdict::Refused,
            std::string("the record does not replay: ") + describeRecordError(outcome.error)};
  }
  // One mismatch is enough: the same mode and level but a replayed score of 1200 against a stored
  // 1250 gives Differs.
  if (outcome.gameMode != row.mode || outcome.level != row.level || outcome.score != row.score) {
    return {RecordCheck::Verdict::Differs,
            "the record replays to mode " + std::to_string(outcome.gameMode) + ", level " +
                std::to_string(outcome.level) + ", score " + std::to_string(outcome.score)};
  }
  return {RecordCheck::Verdict::Matches, {}};
}
