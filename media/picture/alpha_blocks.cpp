/*
 * Sorts each whole 8 x 8 block of an uploaded picture by its alpha into opaque, clear or mixed,
 * then answers two questions about a picture rectangle from that map: its opaque interior and the
 * parts of it that are not wholly clear. Call build or clear first; both also empty the two answer
 * caches. The caches are keyed by the exact rectangle and hand out references into std::map nodes,
 * which later insertions do not move, so those references stay valid until the next build or
 * clear.
 */
#include "media/picture/alpha_blocks.h"

#include <algorithm>

void AlphaBlocks::build(const uint8_t* rgba, int width, int height, bool ignoreAlpha) {
  interiors.clear();
  visible.clear();
  // Blocks that reach past the picture's edge hold padding: they count as mixed.
  columns = width / kBlock;
  rows = height / kBlock;
  // Every block starts opaque, so with ignoreAlpha the whole map stays opaque.
  kinds.assign(static_cast<size_t>(columns) * rows, kOpaque);
  if (ignoreAlpha) return;
  // Two flags per block, gathered in one pass over the alpha bytes of whole blocks only.
  std::vector<uint8_t> anyNotOpaque(kinds.size(), 0), anyVisible(kinds.size(), 0);
  for (int y = 0; y < rows * kBlock; ++y) {
    const uint8_t* alpha = rgba + static_cast<size_t>(y) * width * 4 + 3;
    const size_t rowStart = static_cast<size_t>(y / kBlock) * columns;
    for (int x = 0; x < columns * kBlock; ++x) {
      const uint8_t a = alpha[x * 4];
      const size_t block = rowStart + x / kBlock;
      anyNotOpaque[block] |= a != 255 ? 1 : 0;
      anyVisible[block] |= a != 0 ? 1 : 0;
    }
  }
  for (size_t i = 0; i < kinds.size(); ++i) {
    // A block with no pixel below 255 is opaque. Otherwise, one with no pixel above 0 is clear.
    // Any block with both kinds of pixel, or with partial alpha, is mixed.
    kinds[i] = !anyNotOpaque[i] ? kOpaque : !anyVisible[i] ? kClear : kMixed;
  }
}

void AlphaBlocks::clear() {
  columns = rows = 0;
  kinds.clear();
  interiors.clear();
  visible.clear();
}

const AlphaBlocks::Interior& AlphaBlocks::interior(int x1, int y1, int x2, int y2) {
  const std::array<int, 4> key = {x1, y1, x2, y2};
  if (const auto known = interiors.find(key); known != interiors.end()) return known->second;
  // The blocks wholly inside the rectangle.
  const int c1 = std::max((std::max(x1, 0) + kBlock - 1) / kBlock, 0);
  const int r1 = std::max((std::max(y1, 0) + kBlock - 1) / kBlock, 0);
  const int c2 = std::min(std::max(x2, 0) / kBlock, columns);
  const int r2 = std::min(std::max(y2, 0) / kBlock, rows);
  auto opaqueAt = [&](int c, int r) { return kindAt(c, r) == kOpaque; };
  const int middleColumn = (c1 + c2) / 2, middleRow = (r1 + r2) / 2;
  auto grow = [&](bool rowsFirst) {
    ScreenRect result;
    // An empty range, or a middle block that is not opaque, gives the default rectangle without
    // searching.
    if (c1 >= c2 || r1 >= r2 || !opaqueAt(middleColumn, middleRow)) return result;
    int left = middleColumn, right = middleColumn + 1;  // right and bottom exclusive
    int top = middleRow, bottom = middleRow + 1;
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
    auto growRows = [&] {
      while (top > r1 && rowOpaque(top - 1)) --top;
      while (bottom < r2 && rowOpaque(bottom)) ++bottom;
    };
    auto growColumns = [&] {
      while (left > c1 && columnOpaque(left - 1)) --left;
      while (right < c2 && columnOpaque(right)) ++right;
    };
    // Rows first keeps the start one block wide while it grows up and down, then widens it only as
    // far as every row in that height allows; columns first does the reverse.
    if (rowsFirst) {
      growRows();
      growColumns();
    } else {
      growColumns();
      growRows();
    }
    return ScreenRect{left * kBlock, top * kBlock, right * kBlock, bottom * kBlock};
  };
  return interiors.emplace(key, Interior{grow(true), grow(false)}).first->second;
}

namespace {

// The block holding pixel `value` (floor division, so that negative pixels work too).
int blockOf(int value, int block) {
  // -1 gives -1, -8 gives -1 and -9 gives -2, where truncating division would give 0, -1 and -1.
  return value >= 0 ? value / block : -((-value + block - 1) / block);
}

}  // namespace

const std::vector<ScreenRect>& AlphaBlocks::visibleParts(int x1, int y1, int x2, int y2) {
  const std::array<int, 4> key = {x1, y1, x2, y2};
  if (const auto known = visible.find(key); known != visible.end()) return known->second;
  // Taken by reference before anything is computed, so even an empty answer is remembered.
  std::vector<ScreenRect>& parts = visible[key];
  if (x2 <= x1 || y2 <= y1) return parts;
  // An empty map, from clear or from a picture under one block on a side, cannot rule out any
  // pixel.
  if (kinds.empty()) {
    parts.push_back({x1, y1, x2, y2});
    return parts;
  }
  // The rectangles still growing downwards: those made from the last row of blocks.
  size_t open = 0;
  const int lastRow = blockOf(y2 - 1, kBlock);
  const int lastColumn = blockOf(x2 - 1, kBlock);
  for (int r = blockOf(y1, kBlock); r <= lastRow; ++r) {
    const int top = std::max(r * kBlock, y1), bottom = std::min((r + 1) * kBlock, y2);
    std::vector<ScreenRect> runs;
    for (int c = blockOf(x1, kBlock); c <= lastColumn; ++c) {
      // Only wholly clear blocks are dropped; blocks outside the map count as mixed and are kept.
      if (kindAt(c, r) == kClear) continue;
      const int left = std::max(c * kBlock, x1), right = std::min((c + 1) * kBlock, x2);
      // Adjacent kept blocks join into one run: kept blocks 1, 2 and 4 give runs 8 to 24 and 32 to
      // 40 before cutting to the rectangle.
      if (!runs.empty() && runs.back().x2 == left) {
        runs.back().x2 = right;
      } else {
        runs.push_back({left, top, right, bottom});
      }
    }
    // The same runs as the row above: those rectangles grow; otherwise new ones start.
    const size_t openCount = parts.size() - open;
    // A row with no runs never matches. It moves open to the end, so the next row starts fresh and
    // a clear row splits the rectangles above it from those below.
    bool same = openCount == runs.size() && openCount > 0;
    for (size_t i = 0; same && i < runs.size(); ++i) {
      same = parts[open + i].x1 == runs[i].x1 && parts[open + i].x2 == runs[i].x2;
    }
    if (same) {
      for (size_t i = open; i < parts.size(); ++i) parts[i].y2 = bottom;
    } else {
      open = parts.size();
      parts.insert(parts.end(), runs.begin(), runs.end());
    }
  }
  return parts;
}
