#pragma once

// The layer's own arrow pointer, drawn at the mouse by the window's flip when the window's
// software cursor is on. The picture is made on first use and released with the window.
void drawSoftwareCursor();
void deleteSoftwareCursor();
