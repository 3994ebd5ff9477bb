#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

// Boards drawn as ten rows of ten characters, row 0 first: '.' is an empty cell and '1' to '6'
// a block of that colour.
using BoardPicture = std::array<const char*, 10>;

// A game-sized board (geometry and rectangles set up) holding the picture. Boards are large,
// so they live on the heap.
std::unique_ptr<Board> boardFrom(const BoardPicture& picture);

// The board's colours in the same notation, one string a row.
std::vector<std::string> pictureOf(const Board& board);

// Indices of the marked cells.
std::vector<int> markedCells(const Board& board);

// A puzzle state whose sounds are written to `log`.
PuzzleState stateRecordingSounds(std::vector<RuleSound>& log);
