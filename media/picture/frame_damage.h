#pragma once

#include <vector>

// A rectangle of screen pixels, top-left origin; x2 and y2 lie just past its right and bottom.
struct ScreenRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Where a frame can differ from the one on screen, kept on a grid of square cells. The frame's
// commands are visited from the last drawn to the first: each changed command marks where it
// draws (in both frames), and each command that paints an opaque rectangle hides the cells it
// fully covers from the changes of the commands drawn before it, which cannot show there.
class FrameDamage {
 public:
  static constexpr int kCell = 16;

  FrameDamage(int width, int height);

  void markChanged(const ScreenRect& rect);
  void hide(const ScreenRect& rect);

  // The share of the screen's cells that changed, 0 to 1.
  double changedShare() const;
  // The changed cells as rectangles: runs of cells along each row, with equal runs on
  // consecutive rows joined, clipped to the screen.
  std::vector<ScreenRect> rects() const;

 private:
  enum Cell : unsigned char { kUntouched, kChanged, kHidden };
  int width, height, columns, rows;
  int changedCells = 0;
  std::vector<Cell> cells;
};
