#pragma once

// The end of a game: the score goes to the high-score table of its mode, by way of the name
// entry when it qualifies.
void concludeGame();
// The name entry panel, drawn in the game-over panel's place while it is open.
void drawNameEntry();
