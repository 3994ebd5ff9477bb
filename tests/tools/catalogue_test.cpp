/*
 * Checks the sprite catalogue against the sheet's geometry. Every rectangle must lie on the sheet
 * and contain its seen area, and the seen areas of different artworks must not overlap. Names must
 * be unique, and the blocks, a glyph and fixed labels must each have an entry. Further tests pin
 * the block table's order, the range of the pattern window, the fixed glyph positions, and the
 * shifts between glyph set 1 and set 2.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/catalogue/sprite_catalogue.h"

namespace {

using sheet::SpriteRect;

TEST(SpriteCatalogue, EveryRectangleLiesOnTheSheetAndIsNotEmpty) {
  for (const sheet::CatalogueEntry& e : sheet::catalogue()) {
    SCOPED_TRACE(e.name);
    EXPECT_GT(e.rect.width(), 0);
    EXPECT_GT(e.rect.height(), 0);
    EXPECT_GE(e.rect.x1, 0);
    EXPECT_GE(e.rect.y1, 0);
    EXPECT_LE(e.rect.x2, sheet::kSheetWidth);
    EXPECT_LE(e.rect.y2, sheet::kSheetHeight);
    // What is seen is part of the rectangle.
    EXPECT_GE(e.seen.x1, e.rect.x1);
    EXPECT_GE(e.seen.y1, e.rect.y1);
    EXPECT_LE(e.seen.x2, e.rect.x2);
    EXPECT_LE(e.seen.y2, e.rect.y2);
  }
}

TEST(SpriteCatalogue, DifferentArtworksDoNotOverlapWhereTheyAreSeen) {
  const auto entries = sheet::catalogue();
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j) {
      const auto& a = entries[i];
      const auto& b = entries[j];
      // Entries cut from the same artwork may share pixels, so only pairs from different artworks
      // are compared.
      if (std::strcmp(a.artwork, b.artwork) == 0) continue;
      EXPECT_FALSE(sheet::overlaps(a.seen, b.seen)) << a.name << " and " << b.name;
    }
}

TEST(SpriteCatalogue, NamesAreUniqueAndCoverEveryBlockAndGlyph) {
  const auto entries = sheet::catalogue();
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j) EXPECT_STRNE(entries[i].name, entries[j].name);
  // True only if an entry with this name exists and its rectangle matches exactly. A missing name
  // gives false.
  auto has = [&](const std::string& name, const SpriteRect& r) {
    for (const auto& e : entries)
      if (name == e.name) return e.rect == r;
    return false;
  };
  // Three modes by six colours: 18 named block entries.
  for (int mode = 1; mode <= 3; ++mode)
    for (int colour = 1; colour <= 6; ++colour)
      EXPECT_TRUE(has("block of mode " + std::to_string(mode) + " colour " + std::to_string(colour),
                      sheet::blockRect(mode, colour)));
  const sheet::Glyph* a2 = sheet::findGlyph(2, 'A');
  ASSERT_NE(a2, nullptr);
  EXPECT_TRUE(has("glyph 'A' of set 2", {a2->x1, a2->y1, a2->x2, a2->y2}));
  EXPECT_TRUE(has("label Play", {186, 752, 347, 775}));
  EXPECT_TRUE(has("back bar", {166, 1532, 1507, 1651}));
}

TEST(SpriteCatalogue, BlockTableLookupFollowsModeAndColour) {
  // Mode 1 colours are spaced 62 pixels apart in x: (473 - 163) / 5 = 62.
  EXPECT_EQ(sheet::blockRect(1, 1), (SpriteRect{163, 264, 222, 322}));
  EXPECT_EQ(sheet::blockRect(1, 6), (SpriteRect{473, 264, 532, 322}));
  // The table is ordered by mode, then colour, at index (mode-1)*6 + (colour-1): (2,1) is 6 and
  // (3,6) is 17. Comparing addresses shows that blockRect returns a reference into kBlocks.
  EXPECT_EQ(&sheet::blockRect(2, 1), &sheet::kBlocks[6]);
  EXPECT_EQ(&sheet::blockRect(3, 6), &sheet::kBlocks[17]);
  // Every block fits the board's 60-pixel cell.
  for (const SpriteRect& r : sheet::kBlocks) {
    EXPECT_LE(r.width(), 60);
    EXPECT_LE(r.height(), 60);
  }
}

TEST(SpriteCatalogue, PatternWindowStaysInsideThePatternArea) {
  // Every offset from 0 to 72 must give a 73×73 window inside kPatternArea.
  for (int p = 0; p <= 72; ++p) {
    const SpriteRect w = sheet::patternWindow(p);
    EXPECT_EQ(w.width(), 73);
    EXPECT_EQ(w.height(), 73);
    EXPECT_GE(w.x1, sheet::kPatternArea.x1);
    EXPECT_GE(w.y1, sheet::kPatternArea.y1);
    EXPECT_LE(w.x2, sheet::kPatternArea.x2);
    EXPECT_LE(w.y2, sheet::kPatternArea.y2);
  }
}

struct FixedGlyph {
  int set;
  char ch;
  // The field order is x1, x2, y1, y2, unlike SpriteRect's x1, y1, x2, y2, so the table above
  // reads in that order.
  int x1, x2, y1, y2;
};

TEST(GlyphSets, GivenGlyphsAreWhereTheLayoutFixesThem) {
  const FixedGlyph cases[] = {
      {1, '1', 1015, 1045, 1047, 1084}, {1, 'A', 175, 215, 1731, 1767},
      {1, 'a', 175, 205, 1823, 1859},   {1, ' ', 690, 710, 1777, 1812},
      {2, '1', 1385, 1415, 1047, 1084}, {2, 'A', 975, 1015, 1731, 1767},
      {2, 'a', 975, 1005, 1823, 1859},  {2, ' ', 1490, 1510, 1777, 1812},
  };
  for (const FixedGlyph& c : cases) {
    SCOPED_TRACE(std::string("set ") + std::to_string(c.set) + " '" + c.ch + "'");
    const sheet::Glyph* g = sheet::findGlyph(c.set, c.ch);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x1, c.x1);
    EXPECT_EQ(g->x2, c.x2);
    EXPECT_EQ(g->y1, c.y1);
    EXPECT_EQ(g->y2, c.y2);
  }
  const sheet::Glyph* colon = sheet::findGlyph(2, ':');
  ASSERT_NE(colon, nullptr);
  EXPECT_EQ(colon->x1, 1467);
  EXPECT_EQ(colon->x2, 1489);
}

TEST(GlyphSets, SetTwoMovesDigitsBy370AndOtherGlyphsBy800) {
  const auto& one = sheet::glyphSet(1);
  const auto& two = sheet::glyphSet(2);
  for (int i = 0; i < sheet::kGlyphCount; ++i) {
    const char ch = sheet::kGlyphOrder[i];
    SCOPED_TRACE(std::string(1, ch));
    EXPECT_EQ(one[i].ch, ch);
    EXPECT_EQ(two[i].ch, ch);
    EXPECT_EQ(two[i].y1, one[i].y1);
    EXPECT_EQ(two[i].y2, one[i].y2);
    EXPECT_EQ(two[i].x2 - two[i].x1, one[i].x2 - one[i].x1);
    // ':' does not follow the shift rule, and its set 2 position is checked on its own above.
    if (ch == ':') continue;
    const int shift = ch >= '0' && ch <= '9' ? 370 : 800;
    EXPECT_EQ(two[i].x1, one[i].x1 + shift);
    // Glyphs must be wider than the overlap, or a row of text would run backwards.
    EXPECT_GT(one[i].x2 - one[i].x1, sheet::kGlyphOverlap);
  }
}

TEST(GlyphSets, UnknownCharactersHaveNoGlyph) {
  // '\0' is included, so the terminator of a string is never matched as a glyph.
  for (char c : {'?', '@', '\0', '~'}) {
    EXPECT_EQ(sheet::findGlyph(1, c), nullptr);
    EXPECT_EQ(sheet::findGlyph(2, c), nullptr);
  }
}

}  // namespace
