#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// A whole game kept as what decides it: the mode, each level's filling seed and the player's
// actions on the level. Filling a level is the only random step of the rules, so replaying the
// actions on levels filled from the same seeds gives back the game exactly.

// The version of the text form written by encodeGameRecord.
constexpr int32_t kGameRecordVersion = 1;
// Bounds far above any real game: a level allows at most 50 removals and one undo after each,
// but removal and undo may alternate without end. A game past a bound plays on unrecorded.
constexpr int32_t kGameRecordMaxLevels = 100;
constexpr int32_t kGameRecordMaxActionsPerLevel = 1000;
// Cells of the board every game plays on.
constexpr int32_t kGameRecordCells = 100;
// The longest text form a record within the bounds can have: a header of version, mode, daily
// mark with date and level count, then per level its seed, its actions (two bytes at most each)
// and its end mark.
constexpr size_t kGameRecordMaxHeaderBytes = 2 + 1 + 9 + 2;
constexpr size_t kGameRecordMaxLevelBytes = 6 + 2 * kGameRecordMaxActionsPerLevel + 1;
constexpr size_t kGameRecordMaxTextBytes =
    kGameRecordMaxHeaderBytes + kGameRecordMaxLevels * kGameRecordMaxLevelBytes;

// One action of the player on a level.
struct RecordedAction {
  bool undo = false;  // the Undo button; otherwise a removal
  int32_t cell = 0;   // a removal: the cell whose press marked the removed group
  bool operator==(const RecordedAction&) const = default;
};

struct RecordedLevel {
  uint32_t seed = 0;  // the value the level's filling was seeded with
  std::vector<RecordedAction> actions;
  bool operator==(const RecordedLevel&) const = default;
};

struct GameRecord {
  int32_t gameMode = 1;   // 1, 2 or 3
  bool daily = false;     // a daily-challenge game
  int32_t dailyDate = 0;  // its date as yyyymmdd (0 unless daily)
  std::vector<RecordedLevel> levels;
  // Set once the game went past a bound: the record stops there and is no longer kept.
  bool pastBounds = false;
  bool operator==(const GameRecord&) const = default;
};

// Why a text form or a record was refused.
enum class RecordError {
  None,
  UnknownVersion,       // a version mark this game does not know (newer, or not a version)
  BadCharacter,         // a byte other than an ASCII letter or digit
  Truncated,            // the text ends inside a field or before its last level's end mark
  BadMode,              // a game mode other than 1, 2 or 3
  BadDailyMark,         // neither the normal nor the daily mark, or an impossible date
  NoLevels,             // a record without a level
  BadSeed,              // a seed above 32 bits
  CellOutsideBoard,     // a removal's cell is not a cell of the board
  TooManyLevels,        // more levels than kGameRecordMaxLevels
  TooManyActions,       // a level with more actions than kGameRecordMaxActionsPerLevel
  TrailingBytes,        // bytes after the last level
  EmptyCell,            // a removal marked from an empty cell
  LoneBlock,            // a removal marked from a block without a neighbour of its colour
  NoUndo,               // an undo when none is available
  ActionAfterLevelEnd,  // an action on a level that had ended
  LevelNotEnded,        // a next level while the level before was still in play
  LevelAfterGameOver,   // a next level after the game was over
};

// A short English sentence for the error, for logs and replies.
const char* describeRecordError(RecordError error);

// Starts the record of a new game in `mode`, dropping what it held.
void beginGameRecord(GameRecord& record, int32_t mode);
// Appends a level filled from `seed`, a removal marked from `cell`, or an undo to the last
// level. Each returns false and sets pastBounds instead when the record would pass a bound
// (or already has); a cell outside the board is refused the same way.
bool recordLevel(GameRecord& record, uint32_t seed);
bool recordRemoval(GameRecord& record, int32_t cell);
bool recordUndo(GameRecord& record);

// The text form: ASCII letters and digits only, starting with the version mark. The record
// must be within the bounds (pastBounds clear).
std::string encodeGameRecord(const GameRecord& record);

// Reads a text form into `record`. Checks the form and the bounds, not the rules (see
// replayGameRecord). On an error `record` holds what was read so far and `offset`, when given, is
// the byte where reading stopped.
RecordError decodeGameRecord(std::string_view text, GameRecord& record, size_t* offset = nullptr);

// Where a replay ended and the numbers of the game it gave.
struct ReplayOutcome {
  RecordError error = RecordError::None;
  int32_t levelIndex = 0;   // on an error: the level (from 0) of the refused step
  int32_t actionIndex = 0;  // and its action (from 0), or -1 for the level's start
  int32_t gameMode = 0;
  int32_t level = 0;
  uint32_t score = 0;
  bool levelOver = false;
  bool gameOver = false;
};

// Plays the record on `board` and `state` from a new game, through the operations the play
// screen uses: each level is filled from its seed; a removal marks from its cell and removes;
// after it the board settles and the level end is judged, unless an undo follows at once, which
// then comes first. An action the rules would not take stops the replay with its error, the
// board and state left where it stopped. Sounds are silent and the state's seed source is kept.
// Time and memory are bounded by the record's bounds.
ReplayOutcome replayGameRecord(const GameRecord& record, Board& board, PuzzleState& state);

// One level's actions played on the board and state as they stand, as replayGameRecord plays
// each level. On an error, `actionIndex` (when given) is the index of the refused action.
RecordError replayLevelActions(const std::vector<RecordedAction>& actions, Board& board,
                               PuzzleState& state, int32_t* actionIndex = nullptr);

// decodeGameRecord, then replayGameRecord: the whole check of a text form.
ReplayOutcome loadGameRecord(std::string_view text, GameRecord& record, Board& board,
                             PuzzleState& state);
