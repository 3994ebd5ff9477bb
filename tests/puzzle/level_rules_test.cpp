/*
 * Checks the level rules: how many blocks each game mode and level needs removed, how many colours
 * a level uses, and how a removal is scored in 32 bits. It also checks what checkLevelEnd,
 * continueToNextLevel and startNewGame do to the shared PuzzleState. Levels are set up with a
 * fixed levelSeed so they come out the same on every run, and recorded sounds show which level
 * sounds were asked for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/board_pictures.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Up to level 12 the allowance grows by one step every three levels: 6, 10 and 20 per step for
// modes 1, 2 and 3. From level 13 it falls by 2, 4 and 8 per level and stops at 0.
TEST(LevelRules, AllowanceOfEveryModeOnLevels1To30) {
  // Blocks a level lets remain (100 - needed), modes 1, 2 and 3.
  struct Row {
    int level, mode1, mode2, mode3;
  };
  const Row table[] = {
      {1, 6, 10, 20},   {2, 6, 10, 20},   {3, 6, 10, 20},   {4, 12, 20, 40},  {5, 12, 20, 40},
      {6, 12, 20, 40},  {7, 18, 30, 60},  {8, 18, 30, 60},  {9, 18, 30, 60},  {10, 24, 40, 80},
      {11, 24, 40, 80}, {12, 24, 40, 80}, {13, 22, 36, 72}, {14, 20, 32, 64}, {15, 18, 28, 56},
      {16, 16, 24, 48}, {17, 14, 20, 40}, {18, 12, 16, 32}, {19, 10, 12, 24}, {20, 8, 8, 16},
      {21, 6, 4, 8},    {22, 4, 0, 0},    {23, 2, 0, 0},    {24, 0, 0, 0},    {25, 0, 0, 0},
      {26, 0, 0, 0},    {27, 0, 0, 0},    {28, 0, 0, 0},    {29, 0, 0, 0},    {30, 0, 0, 0},
  };
  for (const Row& row : table) {
    const int expected[] = {row.mode1, row.mode2, row.mode3};
    for (int mode = 1; mode <= 3; ++mode) {
      // Through the level set-up, as the game reaches it.
      auto board =
          boardFrom({"..........", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
      PuzzleState state;
      // A fixed seed keeps the set-up repeatable.
      state.levelSeed = [] { return 5u; };
      startNewGame(state, mode);
      // startNewGame starts at level 1, so the wanted level is set afterwards and setupLevel works
      // from it.
      state.level = row.level;
      setupLevel(*board, state);
      EXPECT_EQ(100 - state.needed, expected[mode - 1])
          << "mode " << mode << " level " << row.level;
      // The colour count goes 3, 4, 5 in steps of three levels and stays at 6 from level 10.
      EXPECT_EQ(state.colourCount, row.level <= 3   ? 3
                                   : row.level <= 6 ? 4
                                   : row.level <= 9 ? 5
                                                    : 6);
    }
  }
}

// For example 11² × 6 × 10 × 5² = 181500 for level 10, and zero blocks score 0.
TEST(LevelRules, RemovalScoresWrapInThirtyTwoBits) {
  struct Case {
    int level, colours, blocks;
    int32_t gain;
  };
  for (const Case& c :
       {Case{1, 3, 2, 48}, Case{1, 3, 10, 1200}, Case{10, 6, 5, 181500}, Case{1, 3, 0, 0},
        // 101^2 * 6 * 100 * 100^2 = 61,206,000,000 wraps to 1,076,457,856.
        Case{100, 6, 100, 1076457856},
        // 34^2 * 6 * 33 * 100^2 wraps past 2^31 and reads negative.
        Case{33, 6, 100, -2006087296}}) {
    PuzzleState state;
    state.level = c.level;
    state.colourCount = c.colours;
    EXPECT_EQ(scoreRemoval(state, c.blocks), c.gain) << c.level << " " << c.blocks;
  }
}

// A board with `blocks` blocks left in the bottom row and no move.
std::unique_ptr<Board> boardWithoutMoves(int blocks) {
  auto board = boardFrom({"..........", "..........", "..........", "..........", "..........",
                          "..........", "..........", "..........", "..........", ".........."});
  // Colours alternate 1, 2 leftward from cell 99, so no two neighbours match for any count up to a
  // full row.
  for (int i = 0; i < blocks; ++i) board->cells[99 - i].colour = 1 + i % 2;
  return board;
}

TEST(LevelEnd, ClearedLevelEarnsItsBonusAndMovesOnWhileTooManyBlocksEndTheGame) {
  struct Case {
    int blocksLeft;
    uint32_t earned;  // points earned on the level
    bool cleared;
    int32_t bonus;
  };
  // Mode 1 level 1 needs 94, so six blocks left is the most a cleared level allows and seven ends
  // the game.
  for (const Case& c : {Case{4, 5000, true, 113125}, Case{0, 5000, true, 205000},
                        Case{6, 0, true, 100000 / 2 / 6 + 100000}, Case{7, 5000, false, 0}}) {
    auto board = boardWithoutMoves(c.blocksLeft);
    std::vector<RuleSound> sounds;
    PuzzleState state = stateRecordingSounds(sounds);
    state.levelSeed = [] { return 9u; };
    startNewGame(state, 1);
    state.score = 70000;  // from earlier levels
    // With levelStartScore at 70000, only c.earned counts as earned on this level.
    state.levelStartScore = 70000;
    state.needed = neededForLevel(1, 1, 3, 100);
    state.score += c.earned;
    // Set so the test can see the level end withdraw the undo.
    state.undoAvailable = true;

    checkLevelEnd(*board, state);
    EXPECT_TRUE(state.levelOver);
    EXPECT_EQ(state.blocksLeft, c.blocksLeft);
    EXPECT_FALSE(state.undoAvailable);
    EXPECT_EQ(state.gameOver, !c.cleared) << c.blocksLeft;
    EXPECT_EQ(state.gameOverMusicPending, !c.cleared);
    EXPECT_EQ(state.level, c.cleared ? 2 : 1);
    EXPECT_EQ(state.levelBonus, c.bonus) << c.blocksLeft;
    EXPECT_THAT(sounds, ElementsAre(c.cleared ? RuleSound::LevelUp : RuleSound::GameOver));
    EXPECT_EQ(state.score, 70000u + c.earned) << "the bonus waits for the next level";

    // Checked again in the same state, nothing changes.
    checkLevelEnd(*board, state);
    // A second check on a level that has already ended neither advances the level again nor asks
    // for another sound.
    EXPECT_EQ(state.level, c.cleared ? 2 : 1);
    EXPECT_EQ(sounds.size(), 1u);
  }
}

TEST(LevelEnd, NothingHappensWhileAMoveIsLeft) {
  auto board = boardWithoutMoves(2);
  // Making 98 and 99 match leaves one move, so the level is not over even with only two blocks.
  board->cells[98].colour = board->cells[99].colour;
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);
  state.needed = 94;
  state.undoAvailable = true;
  checkLevelEnd(*board, state);
  EXPECT_FALSE(state.levelOver);
  EXPECT_TRUE(state.undoAvailable);
  EXPECT_EQ(state.level, 1);
  EXPECT_THAT(sounds, IsEmpty());
}

TEST(LevelEnd, ContinuingAddsTheBonusAndSetsUpTheNextLevel) {
  auto board = boardWithoutMoves(0);
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);
  state.levelSeed = [] { return 3u; };
  startNewGame(state, 2);
  setupNewGame(*board, state);
  ASSERT_EQ(countBlocks(*board), 100);
  // continueToNextLevel sets up the level already stored in state.level. Level 3 of mode 2 gives
  // the 3 colours and 90 needed checked below.
  state.level = 3;
  state.score = 12345;
  state.levelBonus = 205000;
  state.levelOver = true;
  state.removedThisLevel = 80;
  state.remainSoundPlayed = true;
  // Cleared so that only the sounds of continuing are counted.
  sounds.clear();

  continueToNextLevel(*board, state);
  EXPECT_FALSE(state.levelOver);
  // 12345 + 205000: the stored bonus is added here, and the new level starts from that score.
  EXPECT_EQ(state.score, 217345u);
  EXPECT_EQ(state.levelStartScore, 217345);
  EXPECT_EQ(state.colourCount, 3);
  EXPECT_EQ(state.needed, 90);
  EXPECT_EQ(state.removedThisLevel, 0);
  EXPECT_FALSE(state.remainSoundPlayed);
  EXPECT_EQ(countBlocks(*board), 100);
  // Setting up the new level asks for ShiftTiles once.
  EXPECT_THAT(sounds, ElementsAre(RuleSound::ShiftTiles));

  // After a game over the press belongs to the high-score screens, not to a next level.
  state.levelOver = true;
  state.gameOver = true;
  // With gameOver set, the call changes nothing and asks for no sound.
  continueToNextLevel(*board, state);
  EXPECT_TRUE(state.levelOver);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST(LevelRules, NewGameStartsCleanWhateverTheLastGameLeft) {
  PuzzleState state;
  state.score = 99;
  state.level = 17;
  state.lastGain = 5;
  state.levelOver = true;
  state.gameOver = true;
  state.levelStartScore = 4;
  state.levelBonus = 7;
  state.undoAvailable = true;
  state.removing = true;
  // Every field set above is reset, and only the mode comes from the call.
  startNewGame(state, 3);
  EXPECT_EQ(state.gameMode, 3);
  EXPECT_EQ(state.score, 0u);
  EXPECT_EQ(state.level, 1);
  EXPECT_EQ(state.lastGain, 0);
  EXPECT_EQ(state.levelStartScore, 0);
  EXPECT_EQ(state.levelBonus, 0);
  EXPECT_FALSE(state.levelOver);
  EXPECT_FALSE(state.gameOver);
  EXPECT_FALSE(state.undoAvailable);
  EXPECT_FALSE(state.removing);
}

TEST(LevelRules, NeededCountNeverGoesNegativeAndTheRemainSoundPlaysOncePerLevel) {
  // Eight 1s in the bottom-right corner form one group.
  auto board = boardFrom({"..........", "..........", "..........", "..........", "..........",
                          "..........", "..........", "..........", "......1111", "......1111"});
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);
  state.needed = 10;
  state.removedThisLevel = 4;
  // 10 needed minus 4 removed.
  EXPECT_EQ(remainingToRemove(state), 6);
  EXPECT_FALSE(updateRemainSound(state));

  // Selects and removes the eight, giving 12 removed against 10 needed.
  clickBlock(*board, state, 99);
  clickBlock(*board, state, 99);
  EXPECT_EQ(remainingToRemove(state), 0) << "12 removed of 10 needed";
  // updateRemainSound returns true once, when the needed count is first met, and false after that.
  EXPECT_TRUE(updateRemainSound(state));
  EXPECT_FALSE(updateRemainSound(state));

  // Undo takes the count back below the ten needed.
  undoLastRemoval(*board, state);
  clearMarks(*board);
  EXPECT_EQ(remainingToRemove(state), 6);
  clickBlock(*board, state, 99);
  clickBlock(*board, state, 99);
  // Meeting the count again on the same level asks for no second Remain sound.
  EXPECT_FALSE(updateRemainSound(state));
  EXPECT_THAT(sounds, ElementsAre(RuleSound::GroupSelect, RuleSound::GroupClear, RuleSound::Remain,
                                  RuleSound::GroupSelect, RuleSound::GroupClear));
}

}  // namespace
