/*
 * Tracks on a 16-pixel grid where a frame can differ from the one on screen. A cell keeps the
 * first state it is given, so when commands are visited from last to first, an opaque rectangle
 * drawn later hides the earlier changes beneath it.
 */
#include "media/picture/frame_damage.h"

#include <algorithm>

// Negative sizes clamp to zero, and a partial cell at the edge still counts: a width of 100 gives
// (100 + 15) / 16 = 7 columns.
FrameDamage::FrameDamage(int width, int height)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      columns((this->width + kCell - 1) / kCell),
      rows((this->height + kCell - 1) / kCell),
      cells(static_cast<size_t>(columns) * rows, kUntouched) {}

void FrameDamage::markChanged(const ScreenRect& rect) {
  if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1) return;
  // Every cell the rectangle touches, even by one pixel.
  const int c1 = std::max(rect.x1, 0) / kCell;
  const int r1 = std::max(rect.y1, 0) / kCell;
  // The end rounds up and is clamped to the grid: x2 = 17 gives column 2, so columns 0 and 1 are
  // marked; a rectangle wholly off screen leaves an empty range.
  const int c2 = std::min((std::min(rect.x2, width) + kCell - 1) / kCell, columns);
  const int r2 = std::min((std::min(rect.y2, height) + kCell - 1) / kCell, rows);
  for (int r = r1; r < r2; ++r) {
    for (int c = c1; c < c2; ++c) {
      Cell& cell = cells[static_cast<size_t>(r) * columns + c];
      // Only untouched cells change, so each cell is counted once and a hidden cell stays hidden.
      if (cell == kUntouched) {
        cell = kChanged;
        ++changedCells;
      }
    }
  }
}

void FrameDamage::hide(const ScreenRect& rect) {
  if (rect.x2 <= rect.x1 || rect.y2 <= rect.y1) return;
  // Only the cells the rectangle covers whole; a cell at the screen's edge counts as whole when
  // the rectangle covers the part of it on screen.
  const int c1 = (std::max(rect.x1, 0) + kCell - 1) / kCell;
  const int r1 = (std::max(rect.y1, 0) + kCell - 1) / kCell;
  // The edges round inward: x1 = 5 and x2 = 40 give columns 1 to 2, so only cell 1 (pixels 16 to
  // 32) is hidden.
  const int c2 = rect.x2 >= width ? columns : std::max(rect.x2, 0) / kCell;
  const int r2 = rect.y2 >= height ? rows : std::max(rect.y2, 0) / kCell;
  for (int r = r1; r < r2; ++r) {
    for (int c = c1; c < c2; ++c) {
      Cell& cell = cells[static_cast<size_t>(r) * columns + c];
      if (cell == kUntouched) cell = kHidden;
    }
  }
}

double FrameDamage::changedShare() const {
  // A zero-size screen has no cells and reports 0 rather than dividing by zero.
  return cells.empty() ? 0.0
                       : static_cast<double>(changedCells) / static_cast<double>(cells.size());
}

std::vector<ScreenRect> FrameDamage::rects() const {
  std::vector<ScreenRect> done;
  std::vector<ScreenRect> open;  // rectangles that reach the row before this one
  for (int r = 0; r < rows; ++r) {
    std::vector<ScreenRect> next;
    for (int c = 0; c < columns;) {
      if (cells[static_cast<size_t>(r) * columns + c] != kChanged) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < columns && cells[static_cast<size_t>(r) * columns + c] == kChanged) ++c;
      const int x1 = start * kCell, x2 = std::min(c * kCell, width);
      const int y2 = std::min((r + 1) * kCell, height);
      // A run with the same columns as an open rectangle extends it downward; erasing it keeps a
      // second run from matching it.
      auto same = std::find_if(open.begin(), open.end(),
                               [&](const ScreenRect& o) { return o.x1 == x1 && o.x2 == x2; });
      if (same != open.end()) {
        ScreenRect grown = *same;
        grown.y2 = y2;
        open.erase(same);
        next.push_back(grown);
      } else {
        next.push_back({x1, r * kCell, x2, y2});
      }
    }
    done.insert(done.end(), open.begin(), open.end());  // those that stop above this row
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}
