#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "media/picture/frame_damage.h"

// Which 8 x 8 blocks of a picture are wholly opaque, kept from its upload, so that a blended
// blit can tell which part of it hides whatever lies below (the inside of a panel, say).
class OpaqueBlocks {
 public:
  static constexpr int kBlock = 8;

  // From R, G, B, A pixels, rows from the top; `ignoreAlpha` when the texture keeps no alpha.
  void build(const uint8_t* rgba, int width, int height, bool ignoreAlpha);
  void clear();

  // A rectangle of whole opaque blocks inside the picture rectangle (x1, y1)-(x2, y2), in
  // picture pixels; empty when there is none. Found by growing from the middle block while a
  // whole row or column of opaque blocks can be added, and remembered for the next ask.
  ScreenRect interior(int x1, int y1, int x2, int y2);

 private:
  bool opaqueAt(int column, int row) const {
    return opaque[static_cast<size_t>(row) * columns + column];
  }

  int columns = 0, rows = 0;
  std::vector<bool> opaque;
  std::map<std::array<int, 4>, ScreenRect> found;
};
