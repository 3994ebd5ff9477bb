#pragma once

#include <cstddef>
#include <cstdint>

// The arguments of each kind of recorded drawing, by name. Every field is a float so that two
// commands compare equal exactly when their arguments hold the same bits.

struct SourceRect {
  float x1, y1, x2, y2;  // in the picture's own pixels; x2 < x1 mirrors
};

// A rectangle of a picture placed with its top-left corner at (dx, dy). A plain blit leaves the
// turn, zoom, strength and pivot at 0, 1, 1 and 0.
struct BlitArgs {
  SourceRect source;
  float dx, dy;
  float angleDeg;  // counter-clockwise on the screen, about the pivot
  float zoom;
  float alpha;           // strength of the whole blit
  float pivotX, pivotY;  // the turning point, from the destination rectangle's centre
};

// A blit placed as above, then zoomed and turned about a screen point.
struct BlitAboutArgs {
  SourceRect source;
  float dx, dy;
  float angleDeg;
  float zoomX, zoomY;
  float alpha;
  float aboutX, aboutY;
};

// The whole picture stretched to width x height at (dx, dy), turned about its centre.
struct TexturedQuadArgs {
  float dx, dy, width, height;
  float angleDeg;
  float alpha;
};

// A rectangle of a picture laid edge to edge across a screen rectangle, from its top-left corner,
// each copy cut to the screen rectangle; drawn without blending.
struct TiledBlitArgs {
  SourceRect source;
  float x1, y1, x2, y2;
};

struct ScreenPoint {
  float x, y;
};

// A rectangle of a picture mapped onto the quadrilateral whose corners get its top-left,
// top-right, bottom-right and bottom-left in that order.
struct QuadArgs {
  SourceRect source;
  ScreenPoint corners[4];
};

struct Colour {
  float r, g, b, a;
};

struct FilledRectArgs {
  float x1, y1, x2, y2;
  Colour colour;
};

struct PixelArgs {
  float x, y;
  Colour colour;
};

// The window's state-setting commands.
struct ViewArgs {
  float offsetX, offsetY, angleDeg, zoom;
  Colour clearColour;  // used when the view clears
};

struct ClipArgs {
  float x1, y1, x2, y2;
};

struct FadeArgs {
  float level;  // 1 shows the frame fully
};

// One of the above, chosen by the command's kind; unused bytes stay zero.
union DrawArgs {
  float zeros[14];
  BlitArgs blit;
  BlitAboutArgs blitAbout;
  TexturedQuadArgs texturedQuad;
  TiledBlitArgs tiledBlit;
  QuadArgs quad;
  FilledRectArgs filledRect;
  PixelArgs pixel;
  ViewArgs view;
  ClipArgs clip;
  FadeArgs fade;

  DrawArgs() : zeros{} {}
};

// Every frame's drawing is kept as a list of plain commands and only goes to OpenGL when the
// window presents the frame, or earlier when something reads or changes what was drawn (see
// frame_record.h).
//
// A command names what draws it (a picture or the window), every argument, and the drawer's
// state that the drawing reads (blend factors, colour modulation).
struct DrawCommand {
  // Draws the first of `count` commands in a row, and as many of the following ones as it can
  // draw together with it; returns how many it drew (at least one).
  using Runner = size_t (*)(const DrawCommand* commands, size_t count);
  Runner run = nullptr;
  void* owner = nullptr;
  uint8_t kind = 0;         // the drawer's own numbering
  uint8_t flags = 0;        // the drawer's own bits
  bool drawsPixels = true;  // false for commands that only set state (a view without a clear)
  bool setsState = false;   // leaves state for later commands (a view, a clip)
  int16_t blendSrc = 0, blendDst = 0;
  DrawArgs args;
  Colour modulation = {1, 1, 1, 1};
  // Where the command can touch the frame, in screen pixels (top-left origin, right and bottom
  // edges excluded), and up to two rectangles of that which it paints over whatever lay below
  // (two for a panel with rounded corners: one to its top and bottom, one to its sides); the
  // drawer fills them in from the arguments. Neither takes part in comparisons.
  bool bounded = false;  // false: anywhere
  int16_t bounds[4] = {};
  int16_t opaque[2][4] = {};  // each empty unless x2 > x1 and y2 > y1
  // It may lay its pixels by copying them into the frame rather than drawing them; a copy waits
  // until the renderer has finished all the drawing recorded before it.
  bool copiesPixels = false;

  bool operator==(const DrawCommand& other) const;
};
