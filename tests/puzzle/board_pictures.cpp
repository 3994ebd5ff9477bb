/*
 * Converts between ten-by-ten character pictures and boards for the puzzle tests, lists marked
 * cells, and builds a puzzle state that logs its sounds instead of playing them.
 */
#include "tests/puzzle/board_pictures.h"

// Geometry and reset run before the colours are written, so every other part of each cell starts
// cleared. A cell's index is row times ten plus column.
std::unique_ptr<Board> boardFrom(const BoardPicture& picture) {
  auto board = std::make_unique<Board>();
  setBoardGeometry(*board);
  resetBoardCells(*board);
  for (int r = 0; r < 10; ++r) {
    for (int j = 0; j < 10; ++j) {
      const char c = picture[r][j];
      board->cells[r * 10 + j].colour = c == '.' ? 0 : c - '0';
    }
  }
  return board;
}

std::vector<std::string> pictureOf(const Board& board) {
  std::vector<std::string> rows;
  for (int r = 0; r < board.rows; ++r) {
    std::string row;
    for (int j = 0; j < board.columns; ++j) {
      const int colour = board.cells[r * board.columns + j].colour;
      row += colour == 0 ? '.' : static_cast<char>('0' + colour);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> markedCells(const Board& board) {
  std::vector<int> marked;
  for (int i = 0; i < board.cellCount; ++i) {
    if (board.cells[i].marked) marked.push_back(i);
  }
  return marked;
}

// The lambda keeps a reference to log, so log must outlive the state and every copy of it.
PuzzleState stateRecordingSounds(std::vector<RuleSound>& log) {
  PuzzleState state;
  state.playSound = [&log](RuleSound sound) { log.push_back(sound); };
  return state;
}
