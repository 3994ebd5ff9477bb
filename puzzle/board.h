#pragma once

#include <cstdint>

// The grid of coloured blocks. Cells are stored row by row: the cell in row r and column j has
// index r * columns + j, row 0 at the top and column 0 at the left. Storage is fixed at 600
// records; the first cellCount are in use.

constexpr int kBoardCapacity = 600;

struct BoardCell {
  int32_t colour;          // 0 = empty, 1..6 = the block's colour id
  int32_t x1, y1, x2, y2;  // screen rectangle of the position, bounds inclusive
  bool marked;             // belongs to the selected group
  float zoom;              // 1.0 normally; counts down from 0.9 while the block vanishes
};

struct Board {
  int32_t cellCount = 100;
  int32_t columns = 10;
  int32_t rows = 10;
  int32_t originX = 212;
  int32_t originY = 35;
  int32_t cellSize = 60;
  BoardCell cells[kBoardCapacity] = {};
  // The colour of each record as it was just before the last removal.
  int32_t undoColours[kBoardCapacity] = {};
};

// The dimensions every game uses: 10 by 10 cells of 60 pixels with the top-left cell at (212, 35).
void setBoardGeometry(Board& board);

// Clears all 600 records (empty, unmarked, zoom 1.0) and computes the rectangles of the
// cells in use.
void resetBoardCells(Board& board);

// True for an index of a cell in use.
bool isCellInBoard(const Board& board, int index);

// True when cell `index` holds a block and an orthogonal neighbour inside the board has its
// colour. There is no wrap-around at any edge. False for indices outside the board.
bool hasMatchingNeighbour(const Board& board, int index);

// Number of blocks in the cells in use.
int countBlocks(const Board& board);

// Clears the mark of every cell in use (the play screen drops the selection this way).
void clearMarks(Board& board);

// Number of marked cells in use.
int countMarked(const Board& board);
