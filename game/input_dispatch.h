#pragma once

// Runs the input handler of the current screen once per frame, after the drawing, and clears
// the click latch while the left button is up and the key latches of the keys that are up. Keys
// held when the screen or an overlay changes are latched first, before and after the handler.
void dispatchInput();
