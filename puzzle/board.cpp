/*
 * Geometry and queries of the block grid; each query looks only at the first cellCount records,
 * addressed row by row.
 */
#include "puzzle/board.h"

void setBoardGeometry(Board& board) {
  board.cellCount = 100;
  board.columns = 10;
  board.rows = 10;
  board.originX = 212;
  board.originY = 35;
  board.cellSize = 60;
}

void resetBoardCells(Board& board) {
  for (BoardCell& cell : board.cells) cell = BoardCell{0, 0, 0, 0, 0, false, 1.0f};
  // Example with the standard geometry: index 23 is row 2, column 3, so x1 = 212 + 3 * 60 = 392,
  // y1 = 35 + 2 * 60 = 155, x2 = 451 and y2 = 214.
  for (int r = 0; r < board.rows; ++r) {
    for (int j = 0; j < board.columns; ++j) {
      BoardCell& cell = board.cells[r * board.columns + j];
      cell.x1 = board.originX + j * board.cellSize;
      cell.y1 = board.originY + r * board.cellSize;
      cell.x2 = cell.x1 + board.cellSize - 1;
      cell.y2 = cell.y1 + board.cellSize - 1;
    }
  }
}

bool isCellInBoard(const Board& board, int index) {
  // The capacity test keeps a cellCount above 600 from letting an index past the storage through.
  return index >= 0 && index < board.cellCount && index < kBoardCapacity;
}

bool hasMatchingNeighbour(const Board& board, int index) {
  if (!isCellInBoard(board, index)) return false;
  const int colour = board.cells[index].colour;
  if (colour == 0) return false;
  const int column = index % board.columns;
  const int row = index / board.columns;
  auto same = [&](int other) { return board.cells[other].colour == colour; };
  // The column tests prevent wrap-around: index 10 is in column 0, so it is not compared with
  // index 9, the last cell of row 0.
  if (column > 0 && same(index - 1)) return true;
  if (column < board.columns - 1 && same(index + 1)) return true;
  if (row > 0 && same(index - board.columns)) return true;
  if (row < board.rows - 1 && same(index + board.columns)) return true;
  return false;
}

int countBlocks(const Board& board) {
  int count = 0;
  for (int i = 0; i < board.cellCount; ++i) count += board.cells[i].colour != 0 ? 1 : 0;
  return count;
}

void clearMarks(Board& board) {
  for (int i = 0; i < board.cellCount; ++i) board.cells[i].marked = false;
}

int countMarked(const Board& board) {
  int count = 0;
  for (int i = 0; i < board.cellCount; ++i) count += board.cells[i].marked ? 1 : 0;
  return count;
}
