// Where a picture's recorded command reaches on the screen and what it paints opaque, worked out
// from its arguments alone.
#include "media/picture/command_geometry.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Passed to every measureCommand call as the screen height.
constexpr int kScreenHeight = 768;
constexpr uint8_t kBlended = kBlend;

using Rect = std::array<int, 4>;
// All-zero rectangle expected wherever a command reaches or hides nothing, and the default for
// opaqueAcross.
const Rect kEmpty = {0, 0, 0, 0};

// Every command weighs the source by its alpha; the destination factor defaults to one minus
// source alpha, and passing GL_ONE or GL_DST_ALPHA gives the additive and destination-alpha cases.
DrawCommand command(uint8_t kind, uint8_t flags, int blendDst = GL_ONE_MINUS_SRC_ALPHA) {
  DrawCommand c;
  c.kind = kind;
  c.flags = flags;
  c.blendSrc = GL_SRC_ALPHA;
  c.blendDst = static_cast<int16_t>(blendDst);
  return c;
}

// The defaults make a blit with no turn, zoom 1 and full alpha; the last two blit fields stay
// zero.
DrawCommand blit(uint8_t kind, uint8_t flags, SourceRect source, float dx, float dy,
                 float angleDeg = 0, float zoom = 1, float alpha = 1,
                 int blendDst = GL_ONE_MINUS_SRC_ALPHA) {
  DrawCommand c = command(kind, flags, blendDst);
  c.args.blit = {source, dx, dy, angleDeg, zoom, alpha, 0, 0};
  return c;
}

// Works on a copy: sets kModulate with a white modulation of the given alpha, so only the strength
// of what it draws changes.
DrawCommand faded(DrawCommand c, float alpha) {
  c.flags |= kModulate;
  c.modulation = {1, 1, 1, alpha};
  return c;
}

DrawCommand blitAbout(float zoomX, float zoomY) {
  DrawCommand c = command(kBlitAbout, kBlended);
  c.args.blitAbout = {{0, 0, 10, 10}, 100, 100, 30, zoomX, zoomY, 1, 100, 100};
  return c;
}

DrawCommand texturedQuad() {
  DrawCommand c = command(kTexturedQuad, 0);
  c.args.texturedQuad = {10, 20, 40, 20, 45, 1};
  return c;
}

// Corners (10,10), (50,5), (60,40) and (5,45) have the box 5..60 by 5..45; widened by 2 that is
// the expected 3, 3, 62, 47.
DrawCommand quad() {
  DrawCommand c = command(kBlitToQuad, 0);
  c.args.quad = {{0, 0, 4, 4}, {{10, 10}, {50, 5}, {60, 40}, {5, 45}}};
  return c;
}

// Corners off the pixel grid: the bounds floor 10.7 and 20.2 and ceil 100.9 and 50.5, then widen
// by 2 (8, 18, 103, 53). The hidden x edges truncate to 10 and 100; the hidden y edges 21 and 51
// equal truncation counted up from the bottom of the 768 screen (768 − 20.2 = 747.8 → 747, 768 −
// 747 = 21).
DrawCommand filledRect(float alpha) {
  DrawCommand c = command(kFilledRect, 0);
  c.args.filledRect = {10.7f, 20.2f, 100.9f, 50.5f, {1, 0, 0, alpha}};
  return c;
}

DrawCommand tiled(SourceRect source) {
  DrawCommand c = command(kTiledBlit, 0);
  c.args.tiledBlit = {source, 0, 0, 1024, 768};
  return c;
}

DrawCommand pixel() {
  DrawCommand c = command(kPixel, 0);
  c.args.pixel = {5, 5, {1, 1, 1, 1}};
  return c;
}

// A 32 x 32 picture, opaque but for its leftmost column of 8 x 8 blocks (half see-through).
AlphaBlocks pictureBlocks() {
  // Every byte starts at 255, so only columns 0..7 lose alpha; false tells build to read the
  // alpha, where true would count the whole picture opaque.
  std::vector<uint8_t> rgba(32 * 32 * 4, 255);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 8; ++x) rgba[(y * 32 + x) * 4 + 3] = 128;
  }
  AlphaBlocks blocks;
  blocks.build(rgba.data(), 32, 32, false);
  return blocks;
}

// One expectation per command: whether measureCommand bounds it, the box it may touch, and the two
// rectangles compared with opaque[0] and opaque[1].
struct ReachCase {
  const char* what;
  DrawCommand command;
  bool bounded;
  Rect bounds;
  Rect opaque;
  Rect opaqueAcross = kEmpty;  // the second rectangle, where the first does not reach the sides
};

// Text form, so a failed EXPECT_EQ prints both rectangles; reads the four int16_t values
// measureCommand writes.
std::string show(const int16_t* r) {
  return "(" + std::to_string(r[0]) + "," + std::to_string(r[1]) + ")-(" + std::to_string(r[2]) +
         "," + std::to_string(r[3]) + ")";
}

// Narrows the expected ints to int16_t so both sides share one formatter; every expected value
// here fits.
std::string show(const Rect& r) {
  const int16_t values[4] = {static_cast<int16_t>(r[0]), static_cast<int16_t>(r[1]),
                             static_cast<int16_t>(r[2]), static_cast<int16_t>(r[3])};
  return show(values);
}

TEST(CommandGeometry, EachCommandReachesAndHidesWhereItsArgumentsSay) {
  // Drawn at (100, 200), a 32 x 16 blit on whole pixels reaches its own rectangle widened by 2,
  // 98..134 by 198..218. Unblended, it hides all of 100..132 by 200..216, even over the
  // half-see-through first block column. Blended, that column is left out and hiding starts at
  // 108.
  const SourceRect wide = {0, 0, 32, 16}, whole = {0, 0, 32, 32};
  // At (100.5, 200.25) the 32 x 16 blit spans 100.5..132.5 by 200.25..216.25, so it touches pixels
  // 100..132 and 200..216; widened by 2 that is 98..135 by 198..219. Turned 90 at zoom 2 about its
  // centre (116, 208), it is boxed in a square of half side 48 (half of 64 + 32): 68..164 by
  // 160..256, widened by 2.
  const std::vector<ReachCase> cases = {
      {"unblended blit replaces what it covers",
       blit(kPlainBlit, 0, wide, 100, 200),
       true,
       {98, 198, 134, 218},
       {100, 200, 132, 216}},
      {"unblended blit mirrored by its source reaches leftwards",
       blit(kPlainBlit, 0, {32, 0, 0, 16}, 100, 200),
       true,
       {66, 198, 102, 218},
       {68, 200, 100, 216}},
      {"blended blit hides below its opaque blocks only",
       blit(kPlainBlit, kBlended, whole, 100, 200),
       true,
       {98, 198, 134, 234},
       {108, 200, 132, 232}},
      {"flipped blended blit hides nothing",
       blit(kPlainBlit, kBlended | kFlipX, whole, 100, 200),
       true,
       {98, 198, 134, 234},
       kEmpty},
      {"additive blit hides nothing",
       blit(kPlainBlit, kBlended, whole, 100, 200, 0, 1, 1, GL_ONE),
       true,
       {98, 198, 134, 234},
       kEmpty},
      {"half-faded blit hides nothing",
       faded(blit(kPlainBlit, kBlended, whole, 100, 200), 0.5f),
       true,
       {98, 198, 134, 234},
       kEmpty},
      {"untransformed rotate-scale blit at full strength hides like a blit",
       blit(kRotateScaleBlit, kBlended, whole, 100, 200),
       true,
       {98, 198, 134, 234},
       {108, 200, 132, 232}},
      {"rotate-scale blit at half strength hides nothing",
       blit(kRotateScaleBlit, kBlended, whole, 100, 200, 0, 1, 0.5f),
       true,
       {98, 198, 134, 234},
       kEmpty},
      {"blit between pixels reaches the pixels it touches, hides nothing",
       blit(kRotateScaleBlit, kBlended, wide, 100.5f, 200.25f),
       true,
       {98, 198, 135, 219},
       kEmpty},
      {"turned and zoomed blit: a square about its centre",
       blit(kRotateScaleBlit, kBlended, wide, 100, 200, 90, 2),
       true,
       {66, 158, 166, 258},
       kEmpty},
      {"zoom 0 draws nothing", blit(kRotateScaleBlit, kBlended, wide, 100, 200, 0, 0), true, kEmpty,
       kEmpty},
      {"alpha 0 draws nothing", blit(kRotateScaleBlit, kBlended, wide, 100, 200, 0, 1, 0), true,
       kEmpty, kEmpty},
      {"blit about a point grows with the larger zoom",
       blitAbout(1, 3),
       true,
       {38, 38, 162, 162},
       kEmpty},
      {"blit about a point with a zero vertical zoom draws nothing", blitAbout(1, 0), true, kEmpty,
       kEmpty},
      {"turned quad: a square about its centre", texturedQuad(), true, {-2, -2, 62, 62}, kEmpty},
      {"quad blit: the box of its corners", quad(), true, {3, 3, 62, 47}, kEmpty},
      {"opaque rectangle hides its corners as drawn",
       filledRect(1),
       true,
       {8, 18, 103, 53},
       {10, 21, 100, 51}},
      {"see-through rectangle hides nothing", filledRect(0.5f), true, {8, 18, 103, 53}, kEmpty},
      {"pixel", pixel(), true, {2, 2, 8, 8}, kEmpty},
      {"tiled blit replaces its whole rectangle",
       tiled({5, 5, 78, 78}),
       true,
       {-2, -2, 1026, 770},
       {0, 0, 1024, 768}},
      {"tiled blit of an empty source hides nothing",
       tiled({5, 5, 5, 78}),
       true,
       {-2, -2, 1026, 770},
       kEmpty},
      {"a kind it does not know reaches anywhere", command(200, 0), false, kEmpty, kEmpty},
  };
  // Each case gets fresh blocks and measures a copy, so c.command keeps its given kind for the
  // copiesPixels check, which only the tiled blit should set.
  for (const ReachCase& c : cases) {
    AlphaBlocks blocks = pictureBlocks();
    DrawCommand measured = c.command;
    measureCommand(measured, kScreenHeight, blocks);
    EXPECT_EQ(measured.bounded, c.bounded) << c.what;
    EXPECT_EQ(show(measured.bounds), show(c.bounds)) << c.what;
    EXPECT_EQ(show(measured.opaque[0]), show(c.opaque)) << c.what;
    EXPECT_EQ(show(measured.opaque[1]), show(c.opaqueAcross)) << c.what;
    EXPECT_EQ(measured.copiesPixels, c.command.kind == kTiledBlit) << c.what;
  }
}

TEST(CommandGeometry, APanelWithRoundedCornersHidesBelowWithATallAndAWideRectangle) {
  // 48 x 40, opaque but for its four corner blocks.
  std::vector<uint8_t> rgba(48 * 40 * 4, 255);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Only the four 8 x 8 corner blocks lose their alpha.
      if ((x < 8 || x >= 40) && (y < 8 || y >= 32)) rgba[(y * 48 + x) * 4 + 3] = 0;
    }
  }
  AlphaBlocks blocks;
  blocks.build(rgba.data(), 48, 40, false);
  DrawCommand panel = blit(kPlainBlit, kBlended, {0, 0, 48, 40}, 100, 200);
  measureCommand(panel, kScreenHeight, blocks);
  // The blocks' tall and wide interiors, 8..40 by 0..40 and 0..48 by 8..32, moved by the
  // destination (100, 200).
  EXPECT_EQ(show(panel.opaque[0]), show(Rect{108, 200, 140, 240}));
  EXPECT_EQ(show(panel.opaque[1]), show(Rect{100, 208, 148, 232}));
  // Half faded, it hides nothing at all.
  DrawCommand fadedPanel = faded(blit(kPlainBlit, kBlended, {0, 0, 48, 40}, 100, 200), 0.5f);
  measureCommand(fadedPanel, kScreenHeight, blocks);
  EXPECT_EQ(show(fadedPanel.opaque[0]), show(kEmpty));
  EXPECT_EQ(show(fadedPanel.opaque[1]), show(kEmpty));
}

// Skipping is expected only for a blended blit on whole pixels, unflipped, from a left-to-right
// source on whole texels, with a destination factor of one minus source alpha or one. A
// destination-alpha factor, no blending, a flip, a mirrored source or a half-pixel offset each
// rule it out.
TEST(CommandGeometry, OnlyBlitsDrawnTexelForTexelLeaveOutClearBlocks) {
  const SourceRect source = {0, 0, 32, 32};
  struct Case {
    const char* what;
    DrawCommand command;
    bool skips;
  };
  const Case cases[] = {
      {"blended at whole pixels", blit(kPlainBlit, kBlended, source, 10, 10), true},
      {"additive", blit(kPlainBlit, kBlended, source, 10, 10, 0, 1, 1, GL_ONE), true},
      {"blended towards the destination's alpha",
       blit(kPlainBlit, kBlended, source, 10, 10, 0, 1, 1, GL_DST_ALPHA), false},
      {"unblended", blit(kPlainBlit, 0, source, 10, 10), false},
      {"flipped", blit(kPlainBlit, kBlended | kFlipY, source, 10, 10), false},
      {"mirrored by its source", blit(kPlainBlit, kBlended, {32, 0, 0, 32}, 10, 10), false},
      {"between pixels", blit(kRotateScaleBlit, kBlended, source, 10.5f, 10), false},
      {"between texels", blit(kPlainBlit, kBlended, {0.5f, 0, 32, 32}, 10, 10), false},
  };
  for (const Case& c : cases) {
    AlphaBlocks blocks = pictureBlocks();
    DrawCommand measured = c.command;
    measureCommand(measured, kScreenHeight, blocks);
    EXPECT_EQ(skipsClearBlocks(measured), c.skips) << c.what;
  }
  DrawCommand unmeasured = blit(kPlainBlit, kBlended, source, 10, 10);  // no known bounds
  EXPECT_FALSE(skipsClearBlocks(unmeasured));
}

// isPlacedBlit takes only a rotate-scale blit with no turn and zoom 1; a 5 degree turn, zoom 2 or
// a filled rectangle are refused. drawsLike further needs the same owner, alpha, modulation and
// kind.
TEST(CommandGeometry, RunsOfPlacedBlitsNeedOnePictureAndOneState) {
  int sheet = 0, other = 0;
  // The owners are addresses of two local ints, only compared for identity.
  auto placed = [&](void* owner, float alpha) {
    DrawCommand c = blit(kRotateScaleBlit, kBlended, {0, 0, 8, 8}, 0, 0, 0, 1, alpha);
    c.owner = owner;
    return c;
  };
  const DrawCommand first = placed(&sheet, 1);
  EXPECT_TRUE(isPlacedBlit(first));
  EXPECT_FALSE(isPlacedBlit(blit(kRotateScaleBlit, kBlended, {0, 0, 8, 8}, 0, 0, 5, 1)));
  EXPECT_FALSE(isPlacedBlit(blit(kRotateScaleBlit, kBlended, {0, 0, 8, 8}, 0, 0, 0, 2)));
  EXPECT_FALSE(isPlacedBlit(filledRect(1)));
  EXPECT_TRUE(drawsLike(first, placed(&sheet, 1)));
  EXPECT_FALSE(drawsLike(first, placed(&other, 1))) << "another picture";
  EXPECT_FALSE(drawsLike(first, placed(&sheet, 0.5f))) << "another strength";
  EXPECT_FALSE(drawsLike(first, faded(placed(&sheet, 1), 0.5f))) << "another modulation";
  DrawCommand plain = blit(kPlainBlit, kBlended, {0, 0, 8, 8}, 0, 0);
  plain.owner = &sheet;
  EXPECT_FALSE(drawsLike(first, plain)) << "another kind";
}

}  // namespace
