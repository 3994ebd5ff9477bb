#pragma once

// One frame of the game: clock, drawing of the current screen (or the loading screen), the
// input dispatch, sparkles and pointer, the flip and the background scroll.
void runFrame();

// Runs frames until the window reports that quitting was requested.
void runFrameLoop();

// The state-7 set-up of a new game (board geometry, empty board, first level).
void setUpNewGame();
