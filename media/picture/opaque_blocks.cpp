/*
 * Marks each whole 8 x 8 block of an RGBA picture as opaque or not. For a picture rectangle, it
 * answers with a rectangle of opaque blocks grown outward from the rectangle's middle block.
 * Answers are cached by rectangle until the next build or clear.
 */
#include "media/picture/opaque_blocks.h"

#include <algorithm>

void OpaqueBlocks::build(const uint8_t* rgba, int width, int height, bool ignoreAlpha) {
  found.clear();
  // Blocks that reach past the picture's edge hold padding: they are never opaque.
  columns = width / kBlock;
  rows = height / kBlock;
  opaque.assign(static_cast<size_t>(columns) * rows, true);
  if (ignoreAlpha) return;
  // Any alpha below 255 inside a block clears that block's flag; pixels past the last whole block
  // are never read.
  for (int y = 0; y < rows * kBlock; ++y) {
    const uint8_t* alpha = rgba + static_cast<size_t>(y) * width * 4 + 3;
    for (int x = 0; x < columns * kBlock; ++x) {
      if (alpha[x * 4] != 255)
        opaque[static_cast<size_t>(y / kBlock) * columns + x / kBlock] = false;
    }
  }
}

void OpaqueBlocks::clear() {
  columns = rows = 0;
  opaque.clear();
  found.clear();
}

ScreenRect OpaqueBlocks::interior(int x1, int y1, int x2, int y2) {
  const std::array<int, 4> key = {x1, y1, x2, y2};
  if (const auto known = found.find(key); known != found.end()) return known->second;
  // The blocks wholly inside the rectangle.
  const int c1 = std::max((std::max(x1, 0) + kBlock - 1) / kBlock, 0);
  const int r1 = std::max((std::max(y1, 0) + kBlock - 1) / kBlock, 0);
  const int c2 = std::min(std::max(x2, 0) / kBlock, columns);
  const int r2 = std::min(std::max(y2, 0) / kBlock, rows);
  ScreenRect result;
  int left = (c1 + c2) / 2, top = (r1 + r2) / 2;
  if (c1 < c2 && r1 < r2 && opaqueAt(left, top)) {
    int right = left + 1, bottom = top + 1;  // exclusive
    auto columnOpaque = [&](int c) {
      for (int r = top; r < bottom; ++r) {
        if (!opaqueAt(c, r)) return false;
      }
      return true;
    };
    auto rowOpaque = [&](int r) {
      for (int c = left; c < right; ++c) {
        if (!opaqueAt(c, r)) return false;
      }
      return true;
    };
    // Each pass tries all four sides and stops once no side can take another full column or row.
    for (bool grew = true; grew;) {
      grew = false;
      if (left > c1 && columnOpaque(left - 1)) --left, grew = true;
      if (right < c2 && columnOpaque(right)) ++right, grew = true;
      if (top > r1 && rowOpaque(top - 1)) --top, grew = true;
      if (bottom < r2 && rowOpaque(bottom)) ++bottom, grew = true;
    }
    result = {left * kBlock, top * kBlock, right * kBlock, bottom * kBlock};
  }
  found.emplace(key, result);
  return result;
}
