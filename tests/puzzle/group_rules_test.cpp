/*
 * Checks the group rules on 10-by-10 boards drawn as text pictures, where a cell's index is its
 * row times ten plus its column and '.' is an empty cell. markGroup marks the connected
 * same-colour group around a cell. clickBlock turns a first press into a selection and a press on
 * the selection into a removal, and advanceRemoval shrinks the removed blocks over time until they
 * vanish and the board settles. undoLastRemoval puts one removal back, and checkForMoves looks for
 * any pair of matching neighbours. Each test builds a fresh board, and stateRecordingSounds lets
 * it check which rule sounds were asked for and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/group_rules.h"
#include "puzzle/level_rules.h"
#include "tests/puzzle/board_pictures.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A group of 1s reaching left and up from several places, a group of 2s down the right side,
// a lone 1 touching the group only at a corner (34), and blocks at a row end and the next row's
// start that are not neighbours: 1s at 69 and 70, and the 2 at 60 after the group's 59.
const BoardPicture kGroups = {"1111.....2", "1..1.....2", "1.11....22", "1.1.1...2.", "11......2.",
                              "........22", "2........1", "1.........", "..........", ".........."};
// Listed in ascending index order, because ElementsAreArray compares the marked cells in order.
const std::vector<int> kGroupOfOnes = {0, 1, 2, 3, 10, 13, 20, 22, 23, 30, 32, 40, 41};
// Eight cells down the right edge. Cell 60 follows 59 in index order but sits in the next row's
// first column, so it is not part of this group.
const std::vector<int> kGroupOfTwos = {9, 19, 28, 29, 38, 48, 58, 59};

TEST(MarkGroup, MarksTheWholeConnectedGroupFromAnyOfItsBlocks) {
  // expected refers to the file-level vectors, which outlive the loop over these temporary cases.
  struct Case {
    int press;
    const std::vector<int>& expected;
  };
  for (const Case& c : {Case{0, kGroupOfOnes}, Case{41, kGroupOfOnes}, Case{32, kGroupOfOnes},
                        Case{23, kGroupOfOnes}, Case{9, kGroupOfTwos}, Case{58, kGroupOfTwos}}) {
    // A fresh board for each case, so marks left by the previous press cannot leak into the next
    // comparison.
    auto board = boardFrom(kGroups);
    std::vector<RuleSound> sounds;
    PuzzleState state = stateRecordingSounds(sounds);
    markGroup(*board, state, c.press);
    EXPECT_THAT(markedCells(*board), ElementsAreArray(c.expected)) << "pressed " << c.press;
    // A group of two or more is marked without a sound; only a block with nothing joined to it
    // makes markGroup ask for BadClick.
    EXPECT_THAT(sounds, IsEmpty());
  }
}

TEST(MarkGroup, LongChainDoublingBackIsOnlyPartlyMarked) {
  // 43 blocks of colour 1: rows 9, 7, 5 and 3 joined by (8, 0), (6, 9) and (4, 0).
  auto board = boardFrom({"2323232323", "3232323232", "2323232323", "1111111111", "1232323232",
                          "1111111111", "2323232321", "1111111111", "1323232323", "1111111111"});
  // Every cell holds a block, so the 1s are bounded by the 2s and 3s around them and never by
  // empty cells.
  ASSERT_EQ(countBlocks(*board), 100);
  PuzzleState state;
  markGroup(*board, state, 99);
  // The marking stops short of the whole chain: 29 of the 43 connected 1s are marked. The test
  // pins that count, not which cells are marked.
  EXPECT_EQ(countMarked(*board), 29);
  for (int i : markedCells(*board)) EXPECT_EQ(board->cells[i].colour, 1) << i;

  // A removal takes and scores only the marked part: level 1, 3 colours, 29 blocks.
  removeMarkedGroup(*board, state);
  // lastRemoved counts the marked blocks, not the whole connected group.
  EXPECT_EQ(state.lastRemoved, 29);
  // The gain is (level + 1)² × colours × level × blocks², here 2² × 3 × 1 × 29² = 10092.
  EXPECT_EQ(state.score, 4u * 3u * 1u * 29u * 29u);
}

// None of these cells has a same-colour neighbour. Cell 34 meets the 1s only at a corner, while
// 60, 69 and 70 sit next to a match only by index, across a row end.
TEST(MarkGroup, LoneBlockStaysAloneAndAsksForTheBadClickSound) {
  for (int lone : {34, 60, 69, 70}) {
    auto board = boardFrom(kGroups);
    // Cell 5 is empty in the picture, so the mark on it can only go if markGroup clears the
    // board's earlier marks.
    board->cells[5].marked = true;  // an old selection is dropped
    std::vector<RuleSound> sounds;
    PuzzleState state = stateRecordingSounds(sounds);
    markGroup(*board, state, lone);
    // The pressed block stays marked even though it forms no group.
    EXPECT_THAT(markedCells(*board), ElementsAre(lone));
    EXPECT_THAT(sounds, ElementsAre(RuleSound::BadClick)) << lone;
  }
}

TEST(ClickBlock, FirstPressSelectsSecondRemovesAndOtherPressesMoveTheSelection) {
  auto board = boardFrom(kGroups);
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);

  // Blocks without a matching neighbour, empty cells and cells outside are not acted on.
  for (int ignored : {34, 60, 69, 70, 4, -3, 100, 599}) clickBlock(*board, state, ignored);
  // Nothing is marked, and unlike a lone press through markGroup, no BadClick is asked for.
  // Indexes -3, 100 and 599 lie outside the board and have no effect.
  EXPECT_THAT(markedCells(*board), IsEmpty());
  EXPECT_THAT(sounds, IsEmpty());

  clickBlock(*board, state, 13);
  EXPECT_THAT(markedCells(*board), ElementsAreArray(kGroupOfOnes));
  // Pressing an unmarked group while another is selected moves the selection and removes nothing.
  clickBlock(*board, state, 48);
  EXPECT_THAT(markedCells(*board), ElementsAreArray(kGroupOfTwos));
  // Each selection asks for GroupSelect once.
  EXPECT_THAT(sounds, ElementsAre(RuleSound::GroupSelect, RuleSound::GroupSelect));
  EXPECT_FALSE(state.removing);

  // Cell 9 was never pressed, but it belongs to the 2s selected through 48, so a press on any
  // marked cell removes the group.
  clickBlock(*board, state, 9);
  EXPECT_THAT(sounds.back(), RuleSound::GroupClear);
  EXPECT_TRUE(state.removing);
  EXPECT_TRUE(state.undoAvailable);
  for (int i = 0; i < 100; ++i) {
    const bool inGroup = board->cells[i].marked;
    // Removed blocks start shrinking at zoom 0.9, and every other block stays at 1.0.
    EXPECT_EQ(board->cells[i].zoom, inGroup ? 0.9f : 1.0f) << i;
    if (inGroup) {
      EXPECT_EQ(board->cells[i].colour, 2) << "shrinking blocks keep their colour";
    }
  }
  EXPECT_EQ(state.lastRemoved, 8);
  EXPECT_EQ(state.removedThisLevel, 8);
  // 4 × 3 × 1 × 8² = 768 for eight blocks on level 1 with 3 colours. Because the score started at
  // 0, it equals that gain.
  EXPECT_EQ(state.lastGain, 4 * 3 * 1 * 64);
  EXPECT_EQ(state.score, 4u * 3u * 64u);
  // The undo snapshot matches the board here because removed blocks keep their colour until they
  // vanish.
  for (int i = 0; i < kBoardCapacity; ++i) EXPECT_EQ(board->undoColours[i], board->cells[i].colour);
}

TEST(ClickBlock, PressOnTheShrinkingGroupMarksItAgainWithoutASecondRemoval) {
  auto board = boardFrom(kGroups);
  std::vector<RuleSound> sounds;
  PuzzleState state = stateRecordingSounds(sounds);
  clickBlock(*board, state, 0);
  clickBlock(*board, state, 0);
  const uint32_t scoreAfterRemoval = state.score;
  // 20 ms is short of the 129 ms the shrinking lasts, so the 1s are still on the board.
  advanceRemoval(*board, state, 20);
  sounds.clear();

  // A press on the shrinking group selects it again.
  clickBlock(*board, state, 0);
  EXPECT_THAT(sounds, ElementsAre(RuleSound::GroupSelect));
  // The score and lastRemoved keep the first removal's values, so this press does not count as a
  // second removal.
  EXPECT_EQ(state.score, scoreAfterRemoval);
  EXPECT_EQ(state.lastRemoved, 13);
  EXPECT_THAT(markedCells(*board), ElementsAreArray(kGroupOfOnes));
  // The earlier removal keeps running.
  EXPECT_TRUE(state.removing);
}

TEST(AdvanceRemoval, BlocksVanishAfter129MillisecondsAndTheBoardSettlesInThatFrame) {
  auto board = boardFrom(kGroups);
  PuzzleState state;
  clickBlock(*board, state, 9);
  clickBlock(*board, state, 9);
  // For 128 one-millisecond frames the blocks stay present and keep their colour.
  for (int frame = 1; frame <= 128; ++frame) {
    advanceRemoval(*board, state, 1);
    ASSERT_TRUE(state.removing) << frame;
    ASSERT_EQ(board->cells[9].colour, 2) << frame;
  }
  // Zoom falls by 0.007 per millisecond from 0.9, which leaves about 0.004 after 128 ms.
  EXPECT_NEAR(board->cells[9].zoom, 0.9 - 128 * 0.007, 1e-4);
  // The 129th millisecond both removes the blocks and settles the board, so no settle is left
  // pending for a later frame.
  advanceRemoval(*board, state, 1);
  EXPECT_FALSE(state.removing);
  EXPECT_FALSE(state.settlePending);
  EXPECT_THAT(markedCells(*board), IsEmpty());
  // Traced: once the 2s go, columns 5 to 8 are empty. The six non-empty columns 0 to 4 and 9
  // therefore move to 4 to 9, and column 0's seven blocks become column 4, with the 2 from cell 60
  // second from the bottom.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(board->cells[i].zoom, 1.0f);
  // The 1s fell, and the columns to the left of the emptied ones closed up against column 9.
  EXPECT_EQ(pictureOf(*board),
            (std::vector<std::string>{"..........", "..........", "..........", "....1.....",
                                      "....1.....", "....1.....", "....1.....", "....1.11..",
                                      "....2111..", "....111111"}));
}

// Each case settles a board directly, without any removal before it.
TEST(SettleBoard, BlocksFallAndEmptyColumnsCloseUpToTheRight) {
  struct Case {
    const char* name;
    BoardPicture before;
    BoardPicture after;
    int shiftSounds;
  };
  const Case cases[] = {
      {"falling within each column",
       {"1.......3.", "..........", "..........", "..........", "..........", "2...4.....",
        "..........", "..........", "........3.", "3123546132"},
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "1.......3.", "2...4...3.", "3123546132"},
       0},
      {"an empty middle column",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "1.........", "12345.1234"},
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", ".1........", ".123451234"},
       1},
      {"two empty columns, one sound",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "1.2.345612"},
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..12345612"},
       1},
      {"a block left hanging over an empty column",
       {"..........", "..........", "..........", "..........", "1.........", "..........",
        "..........", "..........", "..........", ".123456123"},
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "1123456123"},
       0},
      {"empty columns already on the left",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "...2......", "...1234561"},
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "...2......", "...1234561"},
       0},
  };
  for (const Case& c : cases) {
    auto board = boardFrom(c.before);
    // The mark on cell 99 checks that settling clears the selection.
    board->cells[99].marked = true;
    std::vector<RuleSound> sounds;
    PuzzleState state = stateRecordingSounds(sounds);
    settleBoard(*board, state);
    // The expected board goes through the same picture round trip, so both sides are compared in
    // the same form.
    EXPECT_EQ(pictureOf(*board), pictureOf(*boardFrom(c.after))) << c.name;
    // There is at most one ShiftTiles per settle. Two empty columns still give one sound, and a
    // block that only falls gives none.
    EXPECT_EQ(static_cast<int>(sounds.size()), c.shiftSounds) << c.name;
    for (RuleSound s : sounds) EXPECT_EQ(s, RuleSound::ShiftTiles);
    EXPECT_THAT(markedCells(*board), IsEmpty()) << c.name;
  }
}

// Presses 94 and 70 each pick a column of three 1s. That adds 4 × 3 × 1 × 9 = 108 points and three
// blocks to the 1000 and 5 set beforehand.
TEST(RemovalAndUndo, EmptiedColumnMovesTheColumnsToItsLeftAndUndoPutsItBack) {
  struct Case {
    const char* name;
    BoardPicture before;
    int press;
    BoardPicture after;
    bool shifts;
  };
  const Case cases[] = {
      {"middle column",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "....1.....", "2...1.....", "2323132323"},
       94,
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", ".2........", ".232332323"},
       true},
      {"leftmost column",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "1.........", "1.....2...", "1323232323"},
       70,
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "......2...", ".323232323"},
       false},
  };
  for (const Case& c : cases) {
    auto board = boardFrom(c.before);
    std::vector<RuleSound> sounds;
    PuzzleState state = stateRecordingSounds(sounds);
    state.score = 1000;
    state.removedThisLevel = 5;
    clickBlock(*board, state, c.press);
    clickBlock(*board, state, c.press);
    // 200 ms is past the 129 ms of shrinking, so the removal and the settle both finish in this
    // one call.
    advanceRemoval(*board, state, 200);
    EXPECT_EQ(pictureOf(*board), pictureOf(*boardFrom(c.after))) << c.name;
    EXPECT_EQ(state.score, 1000u + 4u * 3u * 9u) << c.name;
    EXPECT_EQ(state.removedThisLevel, 8) << c.name;
    std::vector<RuleSound> expected = {RuleSound::GroupSelect, RuleSound::GroupClear};
    // Emptying column 0 moves nothing because no columns lie to its left, so only the middle case
    // shifts.
    if (c.shifts) expected.push_back(RuleSound::ShiftTiles);
    EXPECT_EQ(sounds, expected) << c.name;

    // Undo brings back the picture, the score and the removed count as they were before the press.
    undoLastRemoval(*board, state);
    EXPECT_EQ(pictureOf(*board), pictureOf(*boardFrom(c.before))) << c.name;
    EXPECT_EQ(state.score, 1000u) << c.name;
    EXPECT_EQ(state.removedThisLevel, 5) << c.name;
    EXPECT_FALSE(state.undoAvailable);

    // Only once: a second undo changes nothing.
    board->cells[0].colour = 6;
    // The first undo cleared undoAvailable, so this call must leave the changed cell 0 alone.
    undoLastRemoval(*board, state);
    EXPECT_EQ(board->cells[0].colour, 6);
    EXPECT_EQ(state.score, 1000u);
  }
}

TEST(RemovalAndUndo, UndoWhileBlocksShrinkCancelsTheRemoval) {
  auto board = boardFrom(kGroups);
  PuzzleState state;
  clickBlock(*board, state, 0);
  clickBlock(*board, state, 0);
  // 60 ms is still within the shrinking time.
  advanceRemoval(*board, state, 60);
  ASSERT_TRUE(state.removing);

  // Undo during the shrinking stops the removal and gives back its points.
  undoLastRemoval(*board, state);
  clearMarks(*board);
  EXPECT_FALSE(state.removing);
  EXPECT_EQ(state.score, 0u);
  EXPECT_EQ(state.removedThisLevel, 0);
  for (int i = 0; i < kBoardCapacity; ++i) EXPECT_EQ(board->cells[i].zoom, 1.0f) << i;
  // A thousand more milliseconds remove nothing, so the cancelled blocks do not vanish later.
  for (int frame = 0; frame < 10; ++frame) advanceRemoval(*board, state, 100);
  EXPECT_EQ(pictureOf(*board), pictureOf(*boardFrom(kGroups)));

  // The group can be selected and removed again as usual.
  clickBlock(*board, state, 0);
  clickBlock(*board, state, 0);
  advanceRemoval(*board, state, 200);
  // The top-left cell reads colour 0 once the second removal has finished.
  EXPECT_EQ(board->cells[0].colour, 0);
  EXPECT_EQ(state.removedThisLevel, 13);
}

TEST(CheckForMoves, FindsAnyAdjacentPairAndCountsBlocksOnlyWhenNoneIsLeft) {
  struct Case {
    const char* name;
    BoardPicture picture;
    bool noMoves;
    int blocksLeft;
  };
  const Case cases[] = {
      {"empty board",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", ".........."},
       true,
       0},
      {"checkerboard",
       {"1212121212", "2121212121", "1212121212", "2121212121", "1212121212", "2121212121",
        "1212121212", "2121212121", "1212121212", "2121212121"},
       true,
       100},
      {"pair in a row",
       {"..........", "..........", "..........", "..........", "....33....", "..........",
        "..........", "..........", "..........", ".........."},
       false,
       -1},
      {"pair in the last column",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", ".........4", ".........4"},
       false,
       -1},
      {"same colour only across a row end",
       {".........5", "5.........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "1........."},
       true,
       3},
  };
  // The last case's 5s at 9 and 10 are adjacent only by index. With no move left, its three blocks
  // are counted.
  for (const Case& c : cases) {
    auto board = boardFrom(c.picture);
    PuzzleState state;
    // The -1 shows whether checkForMoves touched blocksLeft; it stays -1 when a move exists.
    state.blocksLeft = -1;
    // checkForMoves returns true when no move is left.
    EXPECT_EQ(checkForMoves(*board, state), c.noMoves) << c.name;
    EXPECT_EQ(state.blocksLeft, c.blocksLeft) << c.name;
  }
}

}  // namespace
