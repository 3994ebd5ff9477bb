#pragma once

#include "game/ui/focus.h"

// The online list after a score was sent: the waiting line, the best twenty with the player's
// own row in gold (and below them when the player's place is further down), or why it failed;
// a button back to mode select and one to the list's web page.
void drawOnlineScores();
void onlineScoresInput(int x, int y);
// Back, then the web-page button.
FocusList onlineScoresFocus();
