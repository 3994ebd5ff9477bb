// Where a frame differs from the one on screen: cells touched by changed drawing, less the cells
// that later opaque drawing covers whole, joined into few rectangles.
#include "media/picture/frame_damage.h"

#include "media/picture/alpha_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
  bool hide;  // else a change
  ScreenRect rect;
};

struct DamageCase {
  const char* what;
  std::vector<Step> steps;  // in the order visited: from the last drawn to the first
  std::vector<ScreenRect> expected;
  double share;
};

std::string show(const std::vector<ScreenRect>& rects) {
  std::string text;
  for (const ScreenRect& r : rects) {
    text += "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) +
            "," + std::to_string(r.y2) + ") ";
  }
  return text;
}

// A 100 x 40 screen: cells of 16 make 7 columns (the last 4 pixels wide) and 3 rows (the last 8).
TEST(FrameDamage, ChangedCellsLessHiddenOnesBecomeFewRectangles) {
  const std::vector<DamageCase> cases = {
      {"nothing changed", {}, {}, 0.0},
      {"one pixel marks its whole cell", {{false, {20, 20, 21, 21}}}, {{16, 16, 32, 32}}, 1.0 / 21},
      {"an empty rectangle marks nothing", {{false, {20, 20, 20, 30}}}, {}, 0.0},
      {"cells at the edges are cut to the screen",
       {{false, {90, 30, 200, 100}}},
       {{80, 16, 100, 40}},
       4.0 / 21},
      {"equal runs on following rows join into one rectangle",
       {{false, {16, 0, 48, 40}}},
       {{16, 0, 48, 40}},
       6.0 / 21},
      {"runs of different widths stay apart",
       {{false, {0, 0, 48, 16}}, {false, {0, 16, 16, 32}}},
       {{0, 0, 48, 16}, {0, 16, 16, 32}},
       4.0 / 21},
      {"a change under later opaque drawing does not show",
       {{true, {0, 0, 100, 40}}, {false, {10, 10, 60, 30}}},
       {},
       0.0},
      {"only cells covered whole are hidden",
       {{true, {8, 0, 56, 40}}, {false, {0, 0, 100, 16}}},
       {{0, 0, 16, 16}, {48, 0, 100, 16}},
       5.0 / 21},
      {"hiding does not undo a change drawn above the opaque drawing",
       {{false, {0, 0, 16, 16}}, {true, {0, 0, 100, 40}}, {false, {0, 0, 100, 40}}},
       {{0, 0, 16, 16}},
       1.0 / 21},
      {"a hole in the middle leaves a frame of four rectangles",
       {{true, {16, 16, 80, 32}}, {false, {0, 0, 100, 40}}},
       {{0, 0, 100, 16}, {0, 16, 16, 32}, {80, 16, 100, 32}, {0, 32, 100, 40}},
       17.0 / 21},
  };
  for (const DamageCase& c : cases) {
    FrameDamage damage(100, 40);
    for (const Step& step : c.steps) {
      if (step.hide) {
        damage.hide(step.rect);
      } else {
        damage.markChanged(step.rect);
      }
    }
    EXPECT_EQ(show(damage.rects()), show(c.expected)) << c.what;
    EXPECT_DOUBLE_EQ(damage.changedShare(), c.share) << c.what;
  }
}

// A 40 x 32 sprite: a see-through border 4 pixels wide around an opaque inside, with one
// see-through pixel at (30, 20).
std::vector<uint8_t> panelPixels() {
  std::vector<uint8_t> rgba(40 * 32 * 4, 200);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool border = x < 4 || y < 4 || x >= 36 || y >= 28;
      rgba[(y * 40 + x) * 4 + 3] = border || (x == 30 && y == 20) ? 0 : 255;
    }
  }
  return rgba;
}

TEST(AlphaBlocks, FindWholeOpaqueBlocksInsideTheAskedRectangle) {
  AlphaBlocks blocks;
  const std::vector<uint8_t> pixels = panelPixels();
  blocks.build(pixels.data(), 40, 32, false);
  const struct {
    const char* what;
    ScreenRect asked, expected;
  } cases[] = {
      // Blocks start every 8 pixels: the inside (4..36, 4..28) holds whole blocks from 8 to 32
      // across and 8 to 24 down, less the column of blocks at 24..32 with the hole.
      {"the whole sprite", {0, 0, 40, 32}, {8, 8, 24, 24}},
      {"a part away from the hole", {0, 0, 24, 32}, {8, 8, 24, 24}},
      {"a rectangle smaller than a block", {9, 9, 15, 15}, {}},
      {"only see-through pixels", {0, 0, 40, 4}, {}},
      {"outside the picture", {64, 64, 128, 128}, {}},
  };
  for (const auto& c : cases) {
    const AlphaBlocks::Interior& found =
        blocks.interior(c.asked.x1, c.asked.y1, c.asked.x2, c.asked.y2);
    EXPECT_EQ(show({found.tall}), show({c.expected})) << c.what;
    EXPECT_EQ(show({found.wide}), show({c.expected})) << c.what;
  }
  // A texture without alpha hides everything below it.
  blocks.build(pixels.data(), 40, 32, true);
  EXPECT_EQ(show({blocks.interior(0, 0, 40, 32).tall}), show({{0, 0, 40, 32}}));
}

// A 48 x 40 opaque panel of 6 x 5 blocks whose four corner blocks are wholly clear, as rounded
// corners leave them.
std::vector<uint8_t> roundedPanelPixels() {
  std::vector<uint8_t> rgba(48 * 40 * 4, 255);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 48; ++x) {
      const bool corner = (x < 8 || x >= 40) && (y < 8 || y >= 32);
      if (corner) rgba[(y * 48 + x) * 4 + 3] = 0;
    }
  }
  return rgba;
}

TEST(AlphaBlocks, APanelWithRoundedCornersIsHiddenToAllFourEdgesByTwoRectangles) {
  AlphaBlocks blocks;
  const std::vector<uint8_t> pixels = roundedPanelPixels();
  blocks.build(pixels.data(), 48, 40, false);
  const AlphaBlocks::Interior& inside = blocks.interior(0, 0, 48, 40);
  EXPECT_EQ(show({inside.tall}), show({{8, 0, 40, 40}}));  // top to bottom, between the corners
  EXPECT_EQ(show({inside.wide}), show({{0, 8, 48, 32}}));  // side to side, between the corners
  // Asked for the left half only, the two still keep to what is opaque.
  const AlphaBlocks::Interior& left = blocks.interior(0, 0, 24, 40);
  EXPECT_EQ(show({left.tall}), show({{8, 0, 24, 40}}));
  EXPECT_EQ(show({left.wide}), show({{0, 8, 24, 32}}));
}

// A picture of 5 x 4 blocks drawn as text: '.' a wholly clear block, 'x' a block with one pixel
// that shows (alpha 1, in its last corner).
std::vector<uint8_t> blockPixels(const std::vector<std::string>& blocks) {
  const int w = 40, h = 32;
  std::vector<uint8_t> rgba(w * h * 4, 0);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      if (blocks[r][c] == 'x') rgba[((r * 8 + 7) * w + c * 8 + 7) * 4 + 3] = 1;
    }
  }
  return rgba;
}

TEST(AlphaBlocks, VisiblePartsLeaveOutOnlyWhollyClearBlocks) {
  AlphaBlocks blocks;
  const std::vector<uint8_t> pixels = blockPixels({
      "..x..",
      ".xxx.",
      ".xxx.",
      "x...x",
  });
  blocks.build(pixels.data(), 40, 32, false);
  const struct {
    const char* what;
    ScreenRect asked;
    std::vector<ScreenRect> expected;
  } cases[] = {
      {"the whole picture, equal rows joined",
       {0, 0, 40, 32},
       {{16, 0, 24, 8}, {8, 8, 32, 24}, {0, 24, 8, 32}, {32, 24, 40, 32}}},
      {"a rectangle off the block grid is cut to itself",
       {12, 4, 30, 20},
       {{16, 4, 24, 8}, {12, 8, 30, 20}}},
      {"only clear blocks", {0, 0, 16, 8}, {}},
      {"past the picture's edge counts as showing", {32, 24, 48, 40}, {{32, 24, 48, 40}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(show(blocks.visibleParts(c.asked.x1, c.asked.y1, c.asked.x2, c.asked.y2)),
              show(c.expected))
        << c.what;
  }
  // Without a map (the picture changed since its upload) everything may show.
  blocks.clear();
  EXPECT_EQ(show(blocks.visibleParts(0, 0, 16, 8)), show({{0, 0, 16, 8}}));
}

}  // namespace
