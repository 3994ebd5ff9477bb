#pragma once

#include <cstdint>
#include <ostream>

// The game's 1024 x 768 window for drawing tests, made once per test program (which also sets
// the picture layer's screen size). Pixels are read back from the game frame being drawn, in the
// game's top-left coordinates.
void openGlTestWindow();

class RenderWindow;
RenderWindow* testWindow();

// Colours read back from the frame (the frame keeps no alpha worth testing).
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Fills the whole frame with one colour (alpha 1) and resets the view.
void clearFrame(float r, float g, float b);
Rgb readPixel(int x, int y);
// Every pixel of the rectangle x..x+width-1, y..y+height-1, rows from the top.
void readPixels(int x, int y, int width, int height, Rgb* out);

// Prints as (r, g, b) in test failures.
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}
