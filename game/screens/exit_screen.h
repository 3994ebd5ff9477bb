#pragma once

#include "game/ui/focus.h"

// The exit screen: the splash picture with its Exit and web-page buttons.
void drawExitScreen();
void exitScreenInput(int x, int y);
// Exit, then the game's page.
FocusList exitScreenFocus();
