/*
 * Checks the board layer in four parts. Resetting and laying out must clear every cell and place
 * the hundred cells in use as screen rectangles in rows of ten. The runtime random generator must
 * follow its linear recurrence, and filling must deal colour pairs from a seed. The neighbour test
 * must stay inside rows and inside the board. The fill tests rely on the generator's exact
 * sequence, so a change to the recurrence changes which cells they expect.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "puzzle/board.h"
#include "puzzle/board_fill.h"
#include "puzzle/runtime_random.h"
#include "tests/puzzle/board_pictures.h"

namespace {

TEST(BoardGeometry, ResetClearsEveryRecordAndLaysOutTheCellsInRows) {
  auto board = std::make_unique<Board>();
  // Every field gets a non-default value first, so each check below proves the reset wrote it.
  for (BoardCell& cell : board->cells) cell = BoardCell{5, 9, 9, 9, 9, true, 0.2f};
  setBoardGeometry(*board);
  resetBoardCells(*board);

  EXPECT_EQ(board->cellCount, 100);
  // The whole capacity is checked, not just the 100 cells in use. Cells past 100 must also end
  // with a zero rectangle.
  for (int i = 0; i < kBoardCapacity; ++i) {
    const BoardCell& cell = board->cells[i];
    EXPECT_EQ(cell.colour, 0);
    EXPECT_FALSE(cell.marked);
    EXPECT_EQ(cell.zoom, 1.0f);
    if (i >= 100) {
      EXPECT_EQ(cell.x1 | cell.y1 | cell.x2 | cell.y2, 0) << i;
    }
  }
  struct Expected {
    int index, x1, y1, x2, y2;
  };
  // Cells start 60 pixels apart both ways and span 59 pixels from their start. Cell 9 starts at
  // 212 + 9 × 60 = 752, cell 10 one row down at 35 + 60 = 95, and cell 99 ends at 94 + 540 = 634.
  for (const Expected& e : {Expected{0, 212, 35, 271, 94}, Expected{9, 752, 35, 811, 94},
                            Expected{10, 212, 95, 271, 154}, Expected{99, 752, 575, 811, 634}}) {
    const BoardCell& cell = board->cells[e.index];
    EXPECT_EQ(cell.x1, e.x1) << e.index;
    EXPECT_EQ(cell.y1, e.y1) << e.index;
    EXPECT_EQ(cell.x2, e.x2) << e.index;
    EXPECT_EQ(cell.y2, e.y2) << e.index;
  }
}

TEST(RuntimeRandomTest, FollowsTheLinearRecurrenceAndKeepsBits16To30) {
  RuntimeRandom random;
  random.seed(1);
  // 1 * 214013 + 2531011 = 2745024, whose bits 16..30 are 41; and so on.
  for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}) {
    EXPECT_EQ(random.next(), expected);
  }
  // The largest seed still gives values from 0 to 32767, since only fifteen bits are kept.
  random.seed(0xffffffffu);
  for (int i = 0; i < 1000; ++i) {
    const int value = random.next();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
  }
}

TEST(FillBoard, PlacesFiftyPairsInColoursOfTheLevel) {
  for (int colours = 3; colours <= 6; ++colours) {
    // Seeds at both ends of the 32-bit range and between them, for each colour count from 3 to 6.
    for (uint32_t seed : {0u, 1u, 12345u, 1700000000u, 0xffffffffu}) {
      auto board =
          boardFrom({"..........", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
      // A mark and a shrunken zoom are set beforehand, so the fill is seen to clear them.
      board->cells[3].marked = true;
      board->cells[4].zoom = 0.3f;
      RuntimeRandom random;
      random.seed(seed);
      fillBoardWith(*board, colours, random);

      std::map<int, int> counts;
      for (int i = 0; i < 100; ++i) {
        const BoardCell& cell = board->cells[i];
        ASSERT_GE(cell.colour, 1) << "cell " << i << " empty, seed " << seed;
        ASSERT_LE(cell.colour, colours);
        EXPECT_FALSE(cell.marked);
        EXPECT_EQ(cell.zoom, 1.0f);
        ++counts[cell.colour];
      }
      // Blocks are placed in pairs, so each colour's count is even.
      for (auto [colour, count] : counts) {
        EXPECT_EQ(count % 2, 0) << "colour " << colour << " seed " << seed;
      }
      // Cells past the 100 in use stay empty.
      for (int i = 100; i < kBoardCapacity; ++i) ASSERT_EQ(board->cells[i].colour, 0);
    }
  }
}

TEST(FillBoard, FirstPairGoesToTheDrawnEmptyCells) {
  // Seed 1 draws 41, 18467, 6334: colour 1 + 41 % 3 = 3, then empty cell 18467 % 100 = 67, then
  // empty cell number 6334 % 99 = 97 of the 99 left, which is index 98 because 67 is taken.
  auto board = std::make_unique<Board>();
  resetBoardCells(*board);
  RuntimeRandom random;
  random.seed(1);
  fillBoardWith(*board, 3, random);
  EXPECT_EQ(board->cells[67].colour, 3);
  EXPECT_EQ(board->cells[98].colour, 3);
}

TEST(FillBoard, SeedsEachLevelFromTheLevelSeed) {
  uint32_t nextSeed = 77;
  PuzzleState state;
  state.colourCount = 5;
  // fillBoard asks the state's callback for a seed on each call. The same seed therefore gives the
  // same board, and a new seed gives another.
  state.levelSeed = [&nextSeed] { return nextSeed; };
  auto first = std::make_unique<Board>();
  auto second = std::make_unique<Board>();
  resetBoardCells(*first);
  resetBoardCells(*second);
  fillBoard(*first, state);
  fillBoard(*second, state);
  EXPECT_EQ(pictureOf(*first), pictureOf(*second));
  nextSeed = 78;
  fillBoard(*second, state);
  EXPECT_NE(pictureOf(*first), pictureOf(*second));

  // Without a level seed the calendar time is used; the board is still a full one.
  state.levelSeed = nullptr;
  fillBoard(*second, state);
  // A count of 100 blocks means no cell was left empty.
  EXPECT_EQ(countBlocks(*second), 100);
}

TEST(HasMatchingNeighbour, LooksOnlyAtNeighboursInsideTheBoard) {
  // Cells 9 and 10, 19 and 20, 89 and 90 share a colour across the row ends.
  auto board = boardFrom({"1221331..4", "4.56565654", "5.........", "5.........", "..........",
                          "..........", "..........", "..........", "2........3", "3.......66"});
  struct Case {
    int index;
    bool expected;
    const char* why;
  };
  // Row 0 is 1221331..4, so cell 6's colour 1 also sits at cell 0 but not beside it. Cell 90 holds
  // 3 under cell 80's 2, and cell 99 has a 6 at cell 98.
  for (const Case& c : {
           Case{1, true, "right neighbour"},
           Case{2, true, "left neighbour"},
           Case{0, false, "no neighbour of its colour"},
           Case{6, false, "last match in row 0 is not beside it"},
           Case{7, false, "empty cell"},
           Case{9, true, "neighbour below in the last column"},
           Case{10, false, "row start does not reach back to the end of the row above"},
           Case{19, true, "neighbour above"},
           Case{20, true, "neighbour below"},
           Case{30, true, "neighbour above"},
           Case{89, false, "row end does not reach the start of the next row"},
           Case{90, false, "bottom-left corner, 80 differs"},
           Case{98, true, "bottom row, right neighbour"},
           Case{99, true, "bottom-right corner, left neighbour"},
           Case{-1, false, "outside the board"},
           Case{100, false, "outside the cells in use"},
       }) {
    EXPECT_EQ(hasMatchingNeighbour(*board, c.index), c.expected) << c.index << ": " << c.why;
  }
}

}  // namespace
