/*
 * Checks game records in three ways. It tests their letters-and-digits text form and the reason
 * decoding gives for refusing a text. It tests the size and count bounds that stop recording. It
 * tests replay, which rebuilds a game from its seeds and actions and is compared with the bot's
 * live play at many points, so every state number a resumed game reads must come out the same.
 * Recording needs beginGameRecord, then recordLevel before any removal or undo. Once a bound is
 * passed, pastBounds is set and further recording calls fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "puzzle/game_record.h"
#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "puzzle/player_actions.h"
#include "tests/puzzle/board_pictures.h"
#include "tests/puzzle/record_bot.h"

namespace {

// Everything a resumed game must have as it was: the board with its undo colours, and every
// number of the state that play reads.
void expectSameGame(const Board& played, const PuzzleState& a, const Board& replayed,
                    const PuzzleState& b) {
  // Zoom and marks are compared cell by cell as well as colours. Undo colours are compared only
  // when the played game has an undo available.
  EXPECT_EQ(pictureOf(replayed), pictureOf(played));
  EXPECT_EQ(markedCells(replayed), markedCells(played));
  for (int i = 0; i < played.cellCount; ++i) {
    EXPECT_EQ(replayed.cells[i].zoom, played.cells[i].zoom) << "cell " << i;
    if (a.undoAvailable) {
      EXPECT_EQ(replayed.undoColours[i], played.undoColours[i]) << "cell " << i;
    }
  }
  EXPECT_EQ(b.gameMode, a.gameMode);
  EXPECT_EQ(b.level, a.level);
  EXPECT_EQ(b.colourCount, a.colourCount);
  EXPECT_EQ(b.score, a.score);
  EXPECT_EQ(b.levelStartScore, a.levelStartScore);
  EXPECT_EQ(b.levelBonus, a.levelBonus);
  EXPECT_EQ(b.needed, a.needed);
  EXPECT_EQ(b.removedThisLevel, a.removedThisLevel);
  EXPECT_EQ(b.lastGain, a.lastGain);
  EXPECT_EQ(b.lastRemoved, a.lastRemoved);
  EXPECT_EQ(b.blocksLeft, a.blocksLeft);
  EXPECT_EQ(b.undoAvailable, a.undoAvailable);
  EXPECT_EQ(b.removing, a.removing);
  EXPECT_EQ(b.settlePending, a.settlePending);
  EXPECT_EQ(b.levelOver, a.levelOver);
  EXPECT_EQ(b.gameOver, a.gameOver);
  EXPECT_EQ(b.remainSoundPlayed, a.remainSoundPlayed);
}

// A record with levels of the given seeds and actions.
GameRecord recordOf(int mode, std::vector<RecordedLevel> levels) {
  GameRecord record;
  record.gameMode = mode;
  record.levels = std::move(levels);
  return record;
}

// An undo carries no cell, while a removal carries the cell it names.
constexpr RecordedAction kUndo{true, 0};
RecordedAction removal(int cell) {
  return RecordedAction{false, cell};
}

TEST(GameRecordText, RefusesMalformedTextWithItsReason) {
  const std::string seedOne = "000001";
  struct Case {
    std::string text;
    RecordError error;
  };
  // Each text is "011N01" (version, mode, daily mark, level count), then a six-character seed,
  // then the level's actions ended by 'z'; each case varies one part. The NUL case builds its
  // string with an explicit length of 14, since a plain literal would stop at the NUL.
  const Case cases[] = {
      {"", RecordError::Truncated},
      {"0", RecordError::Truncated},
      {"021N01" + seedOne + "z", RecordError::UnknownVersion},
      {"991N01" + seedOne + "z", RecordError::UnknownVersion},
      {"001N01" + seedOne + "z", RecordError::UnknownVersion},
      {"A11N01" + seedOne + "z", RecordError::UnknownVersion},
      {"010N01" + seedOne + "z", RecordError::BadMode},
      {"014N01" + seedOne + "z", RecordError::BadMode},
      {"011X01" + seedOne + "z", RecordError::BadDailyMark},
      {"011D2026130101" + seedOne + "z", RecordError::BadDailyMark},
      {"011D2026120001" + seedOne + "z", RecordError::BadDailyMark},
      {"011D2026", RecordError::Truncated},
      {"011D2026a21301" + seedOne + "z", RecordError::BadCharacter},
      {"011N00", RecordError::NoLevels},
      {"011N1d", RecordError::TooManyLevels},  // 101 levels
      {"011N01zzzzzzz", RecordError::BadSeed},
      {"011N014gfFC3z", RecordError::None},     // 2^32 - 1
      {"011N014gfFC4z", RecordError::BadSeed},  // 2^32
      {"011N01" + seedOne + "xfz", RecordError::CellOutsideBoard},
      {"011N01" + seedOne + "xzz", RecordError::CellOutsideBoard},
      {"011N01" + seedOne, RecordError::Truncated},
      {"011N01" + seedOne + "x", RecordError::Truncated},
      {"011N01000", RecordError::Truncated},
      {"011N02" + seedOne + "z", RecordError::Truncated},
      {"011N01" + seedOne + "z0", RecordError::TrailingBytes},
      {"011N01" + seedOne + "zz", RecordError::TrailingBytes},
      {"011N01" + seedOne + " z", RecordError::BadCharacter},
      {"011N01" + seedOne + "-z", RecordError::BadCharacter},
      {"011N01" + seedOne + "\xc3\xa9z", RecordError::BadCharacter},
      {std::string("011N01000001\0z", 14), RecordError::BadCharacter},
      {"011N01" + seedOne + std::string(1001, 'y') + "z", RecordError::TooManyActions},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so no case depends on what an earlier decode left.
    GameRecord record;
    EXPECT_EQ(decodeGameRecord(c.text, record), c.error) << '"' << c.text << '"';
  }
  // Just inside the bounds, and the place a fault is reported at.
  GameRecord record;
  // 1000 actions in a level are accepted, while the 1001 above were refused.
  EXPECT_EQ(decodeGameRecord("011N01" + seedOne + std::string(1000, 'y') + "z", record),
            RecordError::None);
  EXPECT_EQ(record.levels[0].actions.size(), 1000u);
  size_t offset = 0;
  // The offset is the index of the bad byte. Twelve header and seed characters, then '1' and '2'
  // as actions, put the '-' at 14.
  EXPECT_EQ(decodeGameRecord("011N01" + seedOne + "12-z", record, &offset),
            RecordError::BadCharacter);
  EXPECT_EQ(offset, 14u);
  EXPECT_STREQ(describeRecordError(RecordError::UnknownVersion), "unknown record version");
}

TEST(GameRecordText, RoundTripsInLettersAndDigits) {
  GameRecord daily = recordOf(3, {{0xFFFFFFFFu, {removal(0), removal(40), removal(41), kUndo}},
                                  {0u, {}},
                                  {1234567u, {removal(58), removal(59), removal(99), kUndo}}});
  daily.daily = true;
  daily.dailyDate = 20261213;
  const GameRecord records[] = {
      recordOf(1, {{7u, {}}}),
      recordOf(2, {{42u, {removal(99), removal(90), kUndo, removal(9), removal(50)}}}),
      daily,
  };
  for (const GameRecord& original : records) {
    const std::string text = encodeGameRecord(original);
    // Every byte must be a letter or digit, which the form encoding passes through unescaped.
    for (char c : text) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << text;
    GameRecord decoded;
    ASSERT_EQ(decodeGameRecord(text, decoded), RecordError::None) << text;
    EXPECT_EQ(decoded, original) << text;
  }
  // The form's bytes: header, seeds, one byte for the lower rows' cells and the undo.
  EXPECT_EQ(encodeGameRecord(records[1]),
            "012N01"
            "00000g"
            "09yxVnz");
  // A daily record writes 'D' and the eight-digit date where an ordinary one writes 'N', before
  // the level count.
  EXPECT_EQ(encodeGameRecord(daily).substr(0, 14), "013D2026121303");
}

TEST(GameRecordText, LongestRecordWithinTheBoundsFitsTheStatedSize) {
  GameRecord longest;
  beginGameRecord(longest, 1);
  longest.daily = true;
  longest.dailyDate = 99991231;
  // Every level holds the largest seed and the most actions allowed, giving the longest text the
  // bounds permit.
  for (int level = 0; level < kGameRecordMaxLevels; ++level) {
    ASSERT_TRUE(recordLevel(longest, 0xFFFFFFFFu));
    for (int a = 0; a < kGameRecordMaxActionsPerLevel; ++a) ASSERT_TRUE(recordRemoval(longest, 0));
  }
  // One action more is refused and sets pastBounds. The flag is cleared here before the full
  // record is encoded.
  EXPECT_FALSE(recordRemoval(longest, 0));
  EXPECT_TRUE(longest.pastBounds);
  longest.pastBounds = false;
  const std::string text = encodeGameRecord(longest);
  // kGameRecordMaxTextBytes must equal this longest text exactly, not merely bound it.
  EXPECT_EQ(text.size(), kGameRecordMaxTextBytes);
  GameRecord decoded;
  EXPECT_EQ(decodeGameRecord(text, decoded), RecordError::None);
  // Another level is refused because the level count is already at its maximum, even though
  // pastBounds was cleared.
  EXPECT_FALSE(recordLevel(longest, 1));
}

TEST(GameRecordBounds, RefusesWhatWouldPassThemAndStopsRecording) {
  GameRecord record;
  beginGameRecord(record, 2);
  EXPECT_FALSE(recordRemoval(record, 5));  // no level yet
  EXPECT_TRUE(record.pastBounds);
  // Beginning the record again clears pastBounds, so the level below is accepted.
  beginGameRecord(record, 2);
  ASSERT_TRUE(recordLevel(record, 1));
  // Cell 100 lies past the board, so it is refused and sets pastBounds as the missing level did.
  EXPECT_FALSE(recordRemoval(record, 100));
  EXPECT_TRUE(record.pastBounds);
  EXPECT_FALSE(recordUndo(record));  // nothing more once past
  EXPECT_TRUE(record.levels[0].actions.empty());
}

// Whole games by the bot: at many points along the game and at its end, replaying the record so
// far on a fresh game, straight and through its text form, gives the game exactly.
TEST(GameRecordReplay, WholeBotGamesOfEachModeReplayExactly) {
  for (int mode = 1; mode <= 3; ++mode) {
    auto board = std::make_unique<Board>();
    PuzzleState state;
    GameRecord record;
    auto replayed = std::make_unique<Board>();
    int steps = 0;
    // The check runs at the first step and every ninth after. It replays the record so far into
    // the same replayed board with a fresh state, so replay must rebuild that board whole rather
    // than build on what it holds.
    auto check = [&] {
      if (steps++ % 9 != 0) return;
      PuzzleState fresh;
      const ReplayOutcome outcome = replayGameRecord(record, *replayed, fresh);
      ASSERT_EQ(outcome.error, RecordError::None) << "mode " << mode << " step " << steps;
      expectSameGame(*board, state, *replayed, fresh);
    };
    // The bot plays from seed 100 times the mode and calls check as it goes. Each tally it returns
    // must be above zero, so the checks are known to have met every kind of move it counts.
    const BotGameCounts counts = playBotGame(mode, 100u * mode, *board, state, record, check);
    ASSERT_TRUE(state.gameOver);
    EXPECT_GT(counts.levelEndingUndos, 0);
    EXPECT_GT(counts.neededUndos, 0);
    EXPECT_GT(counts.otherCellRemovals, 0);

    PuzzleState fresh;
    GameRecord decoded;
    // loadGameRecord decodes the text into decoded and replays it. Its outcome also reports the
    // mode, level, score and whether the level and game are over.
    const ReplayOutcome outcome =
        loadGameRecord(encodeGameRecord(record), decoded, *replayed, fresh);
    ASSERT_EQ(outcome.error, RecordError::None);
    EXPECT_EQ(decoded, record);
    expectSameGame(*board, state, *replayed, fresh);
    EXPECT_EQ(outcome.gameMode, mode);
    EXPECT_EQ(outcome.level, state.level);
    EXPECT_EQ(outcome.score, state.score);
    EXPECT_TRUE(outcome.gameOver);
    EXPECT_TRUE(outcome.levelOver);
  }
}

// A snake of colour 1 that the marking follows for twenty sweeps only: marked from its bottom
// right end it stops partway, and a press on another marked cell removes just that part.
TEST(GameRecordReplay, PartlyMarkedChainRemovedFromAnotherCellReplaysExactly) {
  const BoardPicture snake = {"2323232323", "1111111111", "2323232321", "1111111111", "1323232323",
                              "1111111111", "2323232321", "1111111111", "1323232323", "1111111111"};
  auto played = boardFrom(snake);
  PuzzleState state;
  state.needed = 90;
  // The first press only marks. Pressing a marked cell, here 90, then starts removing the marked
  // blocks.
  ASSERT_EQ(pressBoardCell(*played, state, 99), BoardPress::Marked);
  const int markedFromEnd = countMarked(*played);
  ASSERT_GT(markedFromEnd, 10);
  ASSERT_LT(markedFromEnd, 54);  // the whole snake is 54 blocks
  ASSERT_TRUE(played->cells[90].marked);
  ASSERT_EQ(pressBoardCell(*played, state, 90), BoardPress::RemovalStarted);
  // lastRemoved equals the marked count, so only the marked part went.
  EXPECT_EQ(state.lastRemoved, markedFromEnd);
  // The removal is run on and the level judged, so the state compared below is settled.
  advanceRemoval(*played, state, 200);
  checkLevelEnd(*played, state);

  auto replayed = boardFrom(snake);
  PuzzleState fresh;
  fresh.needed = 90;
  // The record holds a single removal at 99, the cell that marked the chain. Replaying it gives
  // the same board and state as the two presses.
  ASSERT_EQ(replayLevelActions({removal(99)}, *replayed, fresh), RecordError::None);
  expectSameGame(*played, state, *replayed, fresh);

  // Marked from the second press's cell the removal differs: the marking cell is what counts.
  auto wrong = boardFrom(snake);
  PuzzleState other;
  other.needed = 90;
  ASSERT_EQ(replayLevelActions({removal(90)}, *wrong, other), RecordError::None);
  EXPECT_NE(pictureOf(*wrong), pictureOf(*played));
}

TEST(GameRecordReplay, RefusesActionsTheRulesWouldNotTake) {
  // A finished bot game gives a level that ended and a game that is over.
  auto board = std::make_unique<Board>();
  PuzzleState state;
  GameRecord game;
  // The bot's game from seed 5 in mode 1 must span at least two levels. The first level therefore
  // ended, and the last is the one where the game ended.
  playBotGame(1, 5u, *board, state, game);
  ASSERT_GE(game.levels.size(), 2u);
  const RecordedLevel first = game.levels[0];
  const uint32_t seed = first.seed;

  // Cells of the first level's board: a lone block, and a cell the first removal empties.
  auto start = std::make_unique<Board>();
  PuzzleState probe;
  // Replaying the first level with no actions leaves its starting board in start, where a lone
  // block is searched for.
  ASSERT_EQ(replayGameRecord(recordOf(1, {{seed, {}}}), *start, probe).error, RecordError::None);
  int lone = 0;
  while (lone < 100 && (start->cells[lone].colour == 0 || hasMatchingNeighbour(*start, lone)))
    ++lone;
  ASSERT_LT(lone, 100);
  // The same board is replayed again with the first action. It is then searched for a cell that
  // action emptied.
  ASSERT_EQ(replayGameRecord(recordOf(1, {{seed, {first.actions[0]}}}), *start, probe).error,
            RecordError::None);
  int empty = 0;
  while (empty < 100 && start->cells[empty].colour != 0) ++empty;
  ASSERT_LT(empty, 100);

  GameRecord afterEnd = game;
  // The first level's recorded actions ended it, so one more action there must be refused.
  afterEnd.levels[0].actions.push_back(first.actions[0]);
  // (An undo there would be taken: it comes before the judgement of a level-ending removal.)
  GameRecord afterGameOver = game;
  afterGameOver.levels.back().actions.push_back(removal(0));
  GameRecord levelAfterGameOver = game;
  levelAfterGameOver.levels.push_back({seed, {}});

  struct Case {
    const char* what;
    GameRecord record;
    RecordError error;
    int32_t levelIndex, actionIndex;
  };
  // Action indices count from 0 within a level, so an action appended after n recorded ones is
  // reported at n. Faults of a whole level report action -1, while a bad mode or no levels report
  // level 0, action 0.
  const int32_t lastLevel = static_cast<int32_t>(game.levels.size()) - 1;
  const int32_t firstCount = static_cast<int32_t>(first.actions.size());
  const Case cases[] = {
      {"empty cell", recordOf(1, {{seed, {first.actions[0], removal(empty)}}}),
       RecordError::EmptyCell, 0, 1},
      {"lone block", recordOf(1, {{seed, {removal(lone)}}}), RecordError::LoneBlock, 0, 0},
      {"undo first", recordOf(1, {{seed, {kUndo}}}), RecordError::NoUndo, 0, 0},
      {"second undo", recordOf(1, {{seed, {first.actions[0], kUndo, kUndo}}}), RecordError::NoUndo,
       0, 2},
      {"cell 100", recordOf(1, {{seed, {removal(100)}}}), RecordError::CellOutsideBoard, 0, 0},
      {"cell -1", recordOf(1, {{seed, {removal(-1)}}}), RecordError::CellOutsideBoard, 0, 0},
      {"after level end", afterEnd, RecordError::ActionAfterLevelEnd, 0, firstCount},
      {"after game over", afterGameOver, RecordError::ActionAfterLevelEnd, lastLevel,
       static_cast<int32_t>(game.levels.back().actions.size())},
      {"level too soon", recordOf(1, {{seed, {}}, {seed, {}}}), RecordError::LevelNotEnded, 1, -1},
      {"level after game over", levelAfterGameOver, RecordError::LevelAfterGameOver, lastLevel + 1,
       -1},
      {"mode 4", recordOf(4, {{seed, {}}}), RecordError::BadMode, 0, 0},
      {"no level", recordOf(1, {}), RecordError::NoLevels, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case replays into a new board and state.
    auto replayed = std::make_unique<Board>();
    PuzzleState fresh;
    const ReplayOutcome outcome = replayGameRecord(c.record, *replayed, fresh);
    EXPECT_EQ(outcome.error, c.error) << c.what;
    EXPECT_EQ(outcome.levelIndex, c.levelIndex) << c.what;
    EXPECT_EQ(outcome.actionIndex, c.actionIndex) << c.what;
  }
}

TEST(GameRecordReplay, KeepsTheCallersSoundsAndSeedSourceAndPlaysSilently) {
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);
  state.levelSeed = [] { return 77u; };
  auto board = std::make_unique<Board>();
  GameRecord game;
  {
    PuzzleState botState;
    playBotGame(2, 9u, *board, botState, game);
  }
  // The board still holds the bot's game. Replaying into the caller's state must play no sound and
  // must keep both callbacks, with levelSeed still giving the caller's 77.
  ASSERT_EQ(replayGameRecord(game, *board, state).error, RecordError::None);
  EXPECT_TRUE(sounds.empty());
  ASSERT_TRUE(state.playSound);
  ASSERT_TRUE(state.levelSeed);
  EXPECT_EQ(state.levelSeed(), 77u);
}

}  // namespace
