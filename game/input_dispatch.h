#pragma once

// Runs the input handler of the current screen once per frame, after the drawing, and clears
// the click latch while the left button is up.
void dispatchInput();
