#pragma once

#include <cstddef>
#include <cstdint>

// The game's frame as every drawing and reading step sees it: its size in screen pixels and the
// order in which OpenGL numbers its rows. The window sets both; pictures, the frame record and
// screen reads only ask.

void setFrameSize(int width, int height);
int frameWidth();
int frameHeight();

// Whether the frame's rows run from the top in OpenGL's own row numbers (the window's offscreen
// frame is drawn upside down in OpenGL terms, so that the software renderer can present it by
// copying rows), or from the bottom as in a window's back buffer.
void setFrameRowsFromTop(bool on);
bool frameRowsFromTop();

// The OpenGL row number (for glScissor, glReadPixels, glCopyTexSubImage2D) at which a band of
// `rows` screen rows starting at screen row `y` (counted from the top) begins.
int frameRowOf(int y, int rows);

// Reads a width x height block of the frame at screen (x, y) in the given format (1 to 4 bytes
// a pixel, rows packed tight), rows from the top.
void readFrameRows(int x, int y, int width, int height, unsigned format, int bytesPerPixel,
                   uint8_t* topDown);

// Reverses the order of `rows` rows of `rowBytes` bytes each, in place.
void turnRowsOver(uint8_t* pixels, size_t rowBytes, int rows);
