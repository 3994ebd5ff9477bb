#pragma once

// The options panel, over the title menu or the play screen.
void drawOptionsPanel();
void optionsPanelInput(int x, int y);
