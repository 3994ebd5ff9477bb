#pragma once

// Fills the whole screen with the game's warm yellow before a screen draws.
void fillBackground();

// The title screens' background: a plain tile and the drifting pattern over it. The pattern
// moves in whole pixels, or, with `smooth`, by the exact scroll phase (the zoom-out uses that).
void drawScrollingBackground(bool smooth = false);
