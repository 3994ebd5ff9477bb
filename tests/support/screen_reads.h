#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/catalogue/sprite_rect.h"
#include "tests/media/window/tga_reader.h"

class GameDriver;

// Reading the game's frame back and comparing it with the sprite sheet the build generated.
// The sheet is the reference: a region of the screen matches a catalogue rectangle drawn at a
// point when its opaque pixels show there in their colours, within a tolerance.

// The frame now on screen, in game pixels (B, G, R, A per pixel, top-left origin).
TgaImage grabScreen(const GameDriver& driver);

// The generated sprite sheet with its alpha, R, G, B, A per pixel.
struct SheetPixels {
  int width = 0;
  int height = 0;
  const uint8_t* at(int x, int y) const;
  std::vector<uint8_t> rgba;
};
const SheetPixels& referenceSheet();

// The share (0..1) of the rectangle's opaque pixels (alpha of at least 250) that show on the
// screen at (x + dx, y + dy) in the sheet's colour, each channel within `tolerance`, the colour
// first scaled by `brightness` (0.2 under the screen's darkening). An empty rectangle gives 0.
double spriteMatch(const TgaImage& screen, const sheet::SpriteRect& rect, int x, int y,
                   double brightness = 1.0, int tolerance = 24);

// The screen pixel's colour is (r, g, b), each channel within `tolerance`.
bool pixelIs(const TgaImage& screen, int x, int y, int r, int g, int b, int tolerance = 8);

// Pixels of the box (x, y, w, h) that differ from the background's warm yellow.
int inkIn(const TgaImage& screen, int x, int y, int w, int h);

// Pixels of the box (x, y, w, h) whose colours differ between the two frames by more than
// `tolerance` in a channel.
int differingPixels(const TgaImage& a, const TgaImage& b, int x, int y, int w, int h,
                    int tolerance = 2);

// Pixels of the box (x, y, w, h) whose colour is (r, g, b), each channel within `tolerance`.
int pixelsOfColour(const TgaImage& screen, int x, int y, int w, int h, int r, int g, int b,
                   int tolerance = 24);

// A catalogue rectangle and where a screen draws it, for tables of the pictures a screen shows.
struct PlacedPicture {
  const char* what;
  sheet::SpriteRect rect;
  int x;
  int y;
};

// The pictures of the table that do not show where they should (a match below `minimum`), by
// name; empty when every one shows.
std::vector<std::string> picturesNotShown(const TgaImage& screen,
                                          const std::vector<PlacedPicture>& pictures,
                                          double minimum = 0.9);
