#pragma once

#include "game/ui/focus.h"

// The mode-select screen: three panels, one a game mode, and the back bar to the title.
// The panel under the pointer is found before the drawing, which lights it.
void updateModeSelect();
void drawModeSelect();
void modeSelectInput(int x, int y);
// The three mode panels and the back bar.
FocusList modeSelectFocus();
