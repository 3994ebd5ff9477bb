#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "media/picture/frame_damage.h"

// Which 8 x 8 blocks of a picture are wholly opaque and which wholly clear (alpha 0), kept from
// its upload. A blended blit uses them to tell which part of it hides whatever lies below (the
// inside of a panel, say) and which part leaves it as it is, so need not be drawn at all (most of
// the drifting background pattern).
class AlphaBlocks {
 public:
  static constexpr int kBlock = 8;

  // From R, G, B, A pixels, rows from the top; `ignoreAlpha` when the texture keeps no alpha.
  void build(const uint8_t* rgba, int width, int height, bool ignoreAlpha);
  void clear();

  // Two rectangles of whole opaque blocks inside the picture rectangle (x1, y1)-(x2, y2), in
  // picture pixels; each empty when there is none. Both grow from the middle block while a whole
  // row or column of opaque blocks can be added: the first adds rows before columns, the second
  // columns before rows. A panel with rounded corners is then hidden to its edges by the two
  // together, one reaching its top and bottom, the other its sides. Remembered for the next ask.
  struct Interior {
    ScreenRect tall, wide;
  };
  const Interior& interior(int x1, int y1, int x2, int y2);

  // Rectangles that together hold every pixel of the picture rectangle (x1, y1)-(x2, y2) outside
  // wholly clear blocks, cut to it: runs of such blocks along each row of blocks, with equal runs
  // on consecutive rows joined. Without a map (a picture changed since its upload) it is the
  // rectangle itself. Remembered for the next ask.
  const std::vector<ScreenRect>& visibleParts(int x1, int y1, int x2, int y2);

 private:
  enum Kind : uint8_t { kMixed, kOpaque, kClear };
  Kind kindAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) return kMixed;
    return kinds[static_cast<size_t>(row) * columns + column];
  }

  int columns = 0, rows = 0;
  std::vector<Kind> kinds;
  std::map<std::array<int, 4>, Interior> interiors;
  std::map<std::array<int, 4>, std::vector<ScreenRect>> visible;
};
