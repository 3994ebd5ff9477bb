#pragma once

// The title screen assembling itself after loading, and the way from the title to mode select.
// Each stage advances by the frame's delta and hands over to the next state itself.

// The menu panel falls in with a whistle and lands with a thud.
void drawIntroPanel();
// The title logo grows and fades in over the landed panel.
void drawIntroLogo();
// The six buttons unfold one after another, a bloop each; then the title menu takes over.
void drawIntroButtons();

// One step of the panel growing away after Play (the title menu runs the first one itself).
void drawTitleZoomOut();
// The seven strips of the mode-select frame unfolding from the middle.
void drawModeSlideIn();
