#pragma once

#include "game/ui/focus.h"

// The high-score screen after a game: the table of the mode just played with the new entry in
// green, and the upload question over it once the player has pressed. Before the drawing the
// title music comes back after a game over. The first press brings up the question, which then
// takes the keys of its name box and the presses.
void updateHighScores();
void drawHighScores();
void highScoresInput(int x, int y);
// The upload question's buttons while it is open.
FocusList highScoresFocus();
