#pragma once

#include "game/ui/focus.h"

// The title menu: the panel with the logo, the column of six buttons and the page each opens
// (Play, High Scores, How To Play, Options, Credits, Quit). Its input also serves the
// zoom-out and the strips that follow Play, so the buttons stay live there.
// Before the drawing the How To Play animation moves on; after it, Play starts the zoom-out on the
// same frame and Quit goes to the exit screen.
void updateTitleMenu();
void drawTitleMenu();
void advanceTitleMenu();
void titleMenuInput(int x, int y);

// Button k (0..5) of the column in its place, in its open-page look or the normal one, with
// its label. The intro draws the finished buttons with it.
void drawTitleButton(int k, bool open);
// The column's buttons, the web link, and the open high-score page's arrows.
FocusList titleMenuFocus();
