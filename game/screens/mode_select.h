#pragma once

// The mode-select screen: three panels, one a game mode, and the back bar to the title.
void drawModeSelect();
void modeSelectInput(int x, int y);
