#pragma once

#include "game/ui/focus.h"

// The options panel, over the title menu (page 4) or the play screen (Escape or the tab): the
// full-screen box, the volume bars of the effects and the music with their mute icons, and the
// close button in the title menu or the resume and quit buttons in play. Whoever shows the
// panel draws it last, over its own screen, and hands it the input while optionsOpen is set.
void drawOptionsPanel();
void optionsPanelInput(int x, int y);
// The panel's controls: full screen, sound, music, then its buttons.
FocusList optionsPanelFocus();
