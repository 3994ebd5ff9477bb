#pragma once

// The high-score screen after a game: the table of the mode just played with the new entry in
// green, and the upload question over it once the player has pressed. Its presses go to the
// upload question (see the input dispatch).
void drawHighScores();
