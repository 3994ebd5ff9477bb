#pragma once

#include "game/ui/focus.h"

// The play screen: the board with its frame and selection, the shrinking of removed blocks, the
// score, the blocks still needed, the level, the Undo button and the options tab; then the
// level-end panel and the overlays that are open.
void drawPlayScreen();
// After the board is drawn: the shrinking's step, the remain sound and the level-end check.
void advancePlayScreen();
// Over the board, after its step: the level-end panel (or the name entry), the options panel
// and the quit question, so that a level end found by this frame's step shows at once.
void drawPlayOverlays();
// The name entry's typing, Escape (the options panel, once per press), the Undo keys (U,
// Backspace, Ctrl+Z), then the presses.
void playInput(int x, int y);
// The open dialog's controls, or the board's cells (the arrows move over them), the Undo button
// and the options tab.
FocusList playFocus();
