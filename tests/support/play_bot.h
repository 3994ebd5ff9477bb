#pragma once

#include "puzzle/board.h"
#include "tests/puzzle/largest_group.h"

class GameDriver;

// A player for whole-game tests: it reads the board to choose a group and plays it by pressing
// the screen, as a person would (largest_group.h chooses).

// The screen point at the middle of cell `index`.
int cellCentreX(const Board& board, int index);
int cellCentreY(const Board& board, int index);

// Presses the cell twice (select, then remove) and runs frames until its blocks have vanished.
void removeGroupByPressing(GameDriver& driver, int index);

// Where a press continues from a level-end panel: below the board, clear of every button.
constexpr int kContinueX = 512;
constexpr int kContinueY = 745;

// Plays the game in progress to its end, the largest group each time and on past each level-end
// panel; false if a board offers no group or the game does not end.
bool playToGameOver(GameDriver& driver);
