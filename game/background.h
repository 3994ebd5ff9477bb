#pragma once

// Fills the whole screen with the game's warm yellow before a screen draws.
void fillBackground();

// The title screens' background: a plain tile and the drifting pattern over it.
void drawScrollingBackground();
