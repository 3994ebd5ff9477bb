#pragma once

// The play screen: the board with its frame and selection, the shrinking of removed blocks, the
// score, the blocks still needed, the level, the Undo button and the options tab; then the
// level-end panel and the overlays that are open.
void drawPlayScreen();
void playInput(int x, int y);
