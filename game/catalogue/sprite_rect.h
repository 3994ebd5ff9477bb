#pragma once

// A source rectangle of the sprite sheet: corners (x1, y1)-(x2, y2), the right and bottom
// edges exclusive, as the drawing calls take them.
namespace sheet {

struct SpriteRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  constexpr int width() const { return x2 - x1; }
  constexpr int height() const { return y2 - y1; }
  constexpr bool operator==(const SpriteRect&) const = default;
};

// True when the two rectangles share at least one pixel.
constexpr bool overlaps(const SpriteRect& a, const SpriteRect& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

}  // namespace sheet
