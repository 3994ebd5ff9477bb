/*
 * Paints the sheet's picture sprites: the title's tilted board, the mode-select pyramid, the four
 * How To Play frames, the hover star and the mouse pointer. paintPictures calls each once, and
 * each painter clips to its catalogue rectangle with ClipScope. boardFrame and sparkle are shared
 * pieces. Block colours come from small integer grids passed to drawBlock, and in the help
 * animation 0 marks an empty cell.
 */
#include <cmath>

#include "game/catalogue/sprite_catalogue.h"
#include "tools/art/art_canvas.h"
#include "tools/art/paint_sheet.h"

namespace art {
namespace {

using sheet::SpriteRect;

// The inner radius is 0.32 of the outer radius.
void sparkle(cairo_t* cr, double x, double y, double size) {
  starPath(cr, x, y, size, size * 0.32, 4, -90);
  setColor(cr, pal::kWhite);
  // The outline is 12% of the size but never under 1: size 16 gives 1.92, and size 6 gives 1.
  fillAndOutline(cr, pal::kGold, std::max(1.0, size * 0.12));
}

// A little board in the play screen's frame: violet rim and grey ground.
void boardFrame(cairo_t* cr, double x, double y, double w, double h) {
  roundedRect(cr, x - 6, y - 6, w + 12, h + 12, 6);
  setColor(cr, hex(0x111111));
  cairo_fill(cr);
  roundedRect(cr, x - 4, y - 4, w + 8, h + 8, 4);
  setColor(cr, hex(0xC661FF));
  cairo_fill(cr);
  cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
  setColor(cr, hex(0x111111));
  cairo_fill(cr);
  cairo_rectangle(cr, x, y, w, h);
  setColor(cr, hex(0x4D4D4D));
  cairo_fill(cr);
}

// The title's main page: a tilted board of blocks with sparkles and a hint to start.
void mainPagePicture(cairo_t* cr) {
  const SpriteRect& r = sheet::kMainPagePicture;
  ClipScope clip(cr, r);
  // Cells holding 1 get the cyan backing that the help frames use for the selected group.
  static const int grid[5][7] = {{1, 1, 2, 3, 3, 4, 2},
                                 {2, 1, 2, 2, 3, 4, 4},
                                 {5, 5, 1, 2, 6, 6, 4},
                                 {3, 5, 1, 1, 6, 2, 2},
                                 {3, 3, 4, 1, 5, 5, 2}};
  cairo_save(cr);
  // The board is centred across the rectangle, 150 below its top, and turned -0.07 radians (about
  // 4 degrees) anticlockwise; with 46-pixel cells it is 322 x 230.
  cairo_translate(cr, r.x1 + r.width() / 2.0, r.y1 + 150);
  cairo_rotate(cr, -0.07);
  const double cell = 46, w = 7 * cell, h = 5 * cell;
  // Matches boardFrame's outermost ring, so the shadow falls under the whole frame.
  auto frame = [&](cairo_t* c) { roundedRect(c, -w / 2 - 6, -h / 2 - 6, w + 12, h + 12, 6); };
  softShadow(cr, frame, 6, 3, 6, 0.5);
  boardFrame(cr, -w / 2, -h / 2, w, h);
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 7; ++col) {
      const double bx = -w / 2 + col * cell, by = -h / 2 + row * cell;
      if (grid[row][col] == 1) {
        // The cyan square reaches 1 pixel past the cell and the block sits 1 pixel inside it,
        // leaving a 2-pixel cyan margin.
        cairo_rectangle(cr, bx - 1, by - 1, cell + 2, cell + 2);
        setColor(cr, hex(0x80E6FF), 0.9);
        cairo_fill(cr);
      }
      drawBlock(cr, 1, grid[row][col], bx + 1, by + 1, cell - 2, cell - 2);
    }
  cairo_restore(cr);
  sparkle(cr, r.x1 + 40, r.y1 + 30, 16);
  sparkle(cr, r.x2 - 40, r.y1 + 40, 12);
  sparkle(cr, r.x2 - 30, r.y1 + 250, 18);
  sparkle(cr, r.x1 + 30, r.y1 + 230, 10);
  TextStyle t;
  t.size = 40;
  t.outlineWidth = 3.5;
  t.top = pal::kWhite;
  t.bottom = pal::kOrangeLight;
  t.shadowAlpha = 0.4;
  drawText(cr, "Clear the board, block by block!", r.x1 + 10, r.y2 - 62, r.width() - 20, 54, t);
}

// The mode-select screen's top-right picture: a pyramid of blocks from all three sets. It is
// drawn over the top of the panels' frame, so it keeps to the part above it (y < 175).
void modeSelectPicture(cairo_t* cr) {
  const SpriteRect& r = sheet::kModeSelectPicture;
  ClipScope clip(cr, r);
  const double s = 44;
  // The bottom row's top is 122 below r.y1, so the pyramid ends at r.y1 + 166, under the 175
  // limit.
  const double baseY = r.y1 + 166 - s;
  int n = 0;
  // Rows of 3, 2 and 1 blocks step up by 46. n runs from 0 to 5, giving sets 1, 2, 3, 1, 2, 3 and
  // colours 1 to 6.
  for (int row = 0; row < 3; ++row) {
    const int count = 3 - row;
    const double left = r.x1 + (r.width() - count * (s + 2)) / 2;
    for (int i = 0; i < count; ++i, ++n) {
      const double bx = left + i * (s + 2), by = baseY - row * (s + 2);
      auto box = [&](cairo_t* c) { roundedRect(c, bx, by, s, s, 10); };
      // Only the bottom row casts a shadow.
      if (row == 0) softShadow(cr, box, 3, 0, 4, 0.35);
      drawBlock(cr, n % 3 + 1, n % 6 + 1, bx, by, s, s);
    }
  }
  sparkle(cr, r.x1 + 50, r.y1 + 40, 18);
  sparkle(cr, r.x2 - 50, r.y1 + 25, 14);
  sparkle(cr, r.x2 - 40, r.y1 + 110, 10);
  sparkle(cr, r.x1 + 40, r.y1 + 125, 11);
}

// The How To Play animation on a 4 x 4 board: the board, the red group selected under the
// pointer, the group shrinking away, and the blocks above fallen into place.
void helpFrame(cairo_t* cr, int frame) {
  const SpriteRect& r = sheet::kHelpFrames[frame - 1];
  ClipScope clip(cr, r);
  // after is before with the group removed and the columns dropped: in column 1 the top 3 falls
  // two rows onto the bottom 2.
  static const int before[4][4] = {{2, 3, 1, 2}, {3, 1, 1, 3}, {2, 1, 3, 2}, {3, 2, 2, 1}};
  static const int after[4][4] = {{2, 0, 0, 2}, {3, 0, 0, 3}, {2, 3, 3, 2}, {3, 2, 2, 1}};
  static const bool group[4][4] = {{false, false, true, false},
                                   {false, true, true, false},
                                   {false, true, false, false},
                                   {false, false, false, false}};
  const double cell = 29, w = 4 * cell;
  const double x = r.x1 + (r.width() - w) / 2, y = r.y1 + (r.height() - w) / 2;
  boardFrame(cr, x, y, w, w);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const int colour = frame == 4 ? after[row][col] : before[row][col];
      if (colour == 0) continue;
      const double bx = x + col * cell, by = y + row * cell;
      // Frame 4 uses the after grid, so nothing is marked there.
      const bool marked = frame != 4 && group[row][col];
      double zoom = 1.0;
      // Frame 2 shows full cyan; frame 3 shows 45% cyan with the blocks shrunk.
      if (marked && frame >= 2) {
        cairo_rectangle(cr, bx - 1, by - 1, cell + 2, cell + 2);
        setColor(cr, hex(0x80E6FF), frame == 2 ? 1.0 : 0.45);
        cairo_fill(cr);
        if (frame == 3) zoom = 0.45;
      }
      // For example 27 pixels, or 12.15 in frame 3, centred by an offset of (29 - 12.15) / 2.
      const double size = (cell - 2) * zoom;
      drawBlock(cr, 1, colour, bx + (cell - size) / 2, by + (cell - size) / 2, size, size);
    }
  // The pointer's tip lands in row 1, column 1, one of the group's cells.
  if (frame == 2 || frame == 3) {
    // The pointer on the group.
    const double px = x + 1.6 * cell, py = y + 1.5 * cell;
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, px, py + 22);
    cairo_line_to(cr, px + 6, py + 17);
    cairo_line_to(cr, px + 10, py + 25);
    cairo_line_to(cr, px + 14, py + 23);
    cairo_line_to(cr, px + 10, py + 15);
    cairo_line_to(cr, px + 17, py + 15);
    cairo_close_path(cr);
    setColor(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    setColor(cr, pal::kNavy);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // Three sparkles on a diagonal across the shrinking group.
  if (frame == 3)
    for (int i = 0; i < 3; ++i)
      sparkle(cr, x + (1.2 + i * 0.6) * cell, y + (0.4 + i * 0.7) * cell, 6);
}

// The hover sparkle: a four-pointed star that reads at any turn and size.
void star(cairo_t* cr) {
  const SpriteRect& r = sheet::kStar;
  ClipScope clip(cr, r);
  // An outer radius of 6.8 keeps the star within 7 of the centre, the same radius the gradient
  // reaches.
  const double cx = r.x1 + 7, cy = r.y1 + 7;
  starPath(cr, cx, cy, 6.8, 2.2, 4, -90);
  // Radial fill: white at the centre, pale yellow halfway out and gold at the edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 7);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.95, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, pal::kGold.r, pal::kGold.g, pal::kGold.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The mouse pointer: an arrow whose tip is the rectangle's top-left corner.
void pointer(cairo_t* cr) {
  const SpriteRect& r = sheet::kPointer;
  ClipScope clip(cr, r);
  cairo_save(cr);
  // The 1.5 offset keeps the half of the 2.5-wide outline that lies outside the path inside the
  // rectangle at the tip.
  cairo_translate(cr, r.x1 + 1.5, r.y1 + 1.5);
  auto shape = [](cairo_t* c) {
    cairo_move_to(c, 0, 0);
    cairo_line_to(c, 0, 40);
    cairo_line_to(c, 10, 31);
    cairo_line_to(c, 17, 46);
    cairo_line_to(c, 25, 42);
    cairo_line_to(c, 18, 28);
    cairo_line_to(c, 31, 27);
    cairo_close_path(c);
  };
  // The shape is rebuilt for the shadow and again for the fill, because filling and stroking use
  // up the path.
  softShadow(cr, shape, 3, 3, 4, 0.45);
  shape(cr);
  setVerticalGradient(cr, 0, 46, pal::kWhite, hex(0xDDEBFF));
  cairo_fill_preserve(cr);
  setColor(cr, pal::kNavy);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Each picture is painted once, and the help frames in order 1 to 4.
void paintPictures(cairo_t* cr) {
  mainPagePicture(cr);
  modeSelectPicture(cr);
  for (int frame = 1; frame <= 4; ++frame) helpFrame(cr, frame);
  star(cr);
  pointer(cr);
}

}  // namespace art
