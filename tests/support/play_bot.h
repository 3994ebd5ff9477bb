#pragma once

#include "puzzle/board.h"

class GameDriver;

// A player for whole-game tests: it reads the board to choose a group and plays it by pressing
// the screen, as a person would.

// The first cell of the largest group the game would select (the first such group in index
// order on a tie), or -1 when no move is left. Works on a copy: the board is left as it is.
int largestGroupCell(const Board& board);

// The screen point at the middle of cell `index`.
int cellCentreX(const Board& board, int index);
int cellCentreY(const Board& board, int index);

// Presses the cell twice (select, then remove) and runs frames until its blocks have vanished.
void removeGroupByPressing(GameDriver& driver, int index);
