#pragma once

// The title screen assembling itself after loading, and the way from the title to mode select.
// Each stage draws itself, then advances by the frame's delta and hands over to the next state.

// The menu panel falls in with a whistle and lands with a thud.
void drawIntroPanel();
void advanceIntroPanel();
// The title logo grows and fades in over the landed panel.
void drawIntroLogo();
void advanceIntroLogo();
// The six buttons unfold one after another, a bloop each; then the title menu takes over.
void drawIntroButtons();
void advanceIntroButtons();

// The panel growing away after Play (the title menu draws and advances the first step itself).
// No sparkles show while it grows unless the pointer rests on a button again.
void updateTitleZoomOut();
void drawTitleZoomOut();
void advanceTitleZoomOut();
// The seven strips of the mode-select frame unfolding from the middle.
void drawModeSlideIn();
void advanceModeSlideIn();
