/*
 * Holds the glyph rectangles of the two sprite-font sets. Set 1 is written out as a table, and set
 * 2 is computed from it at compile time by shifting columns, so both sets list the same characters
 * in the same order on the same rows. A compile-time check ties both sets to kGlyphOrder, so glyph
 * i of either set is the character kGlyphOrder[i]. Callers pick a set by number through glyphSet
 * and find a character's glyph with findGlyph.
 */
#include "game/catalogue/glyph_sets.h"

namespace sheet {
namespace {

// Set 1. Digits on one row; capitals from x 175 on a row, punctuation with the colon and the
// space on the next, small letters on a third.
constexpr GlyphSet kSet1 = {{
    {'1', 1015, 1045, 1047, 1084}, {'2', 1046, 1070, 1047, 1084}, {'3', 1071, 1095, 1047, 1084},
    {'4', 1096, 1123, 1047, 1084}, {'5', 1124, 1149, 1047, 1084}, {'6', 1150, 1174, 1047, 1084},
    {'7', 1175, 1199, 1047, 1084}, {'8', 1200, 1223, 1047, 1084}, {'9', 1224, 1247, 1047, 1084},
    {'0', 1248, 1271, 1047, 1084}, {',', 175, 190, 1777, 1812},   {'&', 191, 219, 1777, 1812},
    {'!', 220, 235, 1777, 1812},   {'-', 236, 255, 1777, 1812},   {'A', 175, 215, 1731, 1767},
    {'B', 216, 242, 1731, 1767},   {'C', 243, 271, 1731, 1767},   {'D', 272, 300, 1731, 1767},
    {'E', 301, 327, 1731, 1767},   {'F', 328, 353, 1731, 1767},   {'G', 354, 382, 1731, 1767},
    {'H', 383, 413, 1731, 1767},   {'I', 414, 429, 1731, 1767},   {'J', 430, 454, 1731, 1767},
    {'K', 455, 480, 1731, 1767},   {'L', 481, 506, 1731, 1767},   {'M', 507, 541, 1731, 1767},
    {'N', 542, 571, 1731, 1767},   {'O', 572, 605, 1731, 1767},   {'P', 606, 631, 1731, 1767},
    {'Q', 632, 665, 1731, 1767},   {'R', 666, 691, 1731, 1767},   {'S', 692, 718, 1731, 1767},
    {'T', 719, 747, 1731, 1767},   {'U', 748, 778, 1731, 1767},   {'V', 779, 809, 1731, 1767},
    {'W', 810, 845, 1731, 1767},   {'X', 846, 873, 1731, 1767},   {'Y', 874, 902, 1731, 1767},
    {'Z', 903, 931, 1731, 1767},   {'a', 175, 205, 1823, 1859},   {'b', 206, 232, 1823, 1859},
    {'c', 233, 257, 1823, 1859},   {'d', 258, 284, 1823, 1859},   {'e', 285, 310, 1823, 1859},
    {'f', 311, 331, 1823, 1859},   {'g', 332, 358, 1823, 1859},   {'h', 359, 384, 1823, 1859},
    {'i', 385, 399, 1823, 1859},   {'j', 400, 418, 1823, 1859},   {'k', 419, 441, 1823, 1859},
    {'l', 442, 459, 1823, 1859},   {'m', 460, 492, 1823, 1859},   {'n', 493, 518, 1823, 1859},
    {'o', 519, 545, 1823, 1859},   {'p', 546, 572, 1823, 1859},   {'q', 573, 599, 1823, 1859},
    {'r', 600, 621, 1823, 1859},   {'s', 622, 645, 1823, 1859},   {'t', 646, 666, 1823, 1859},
    {'u', 667, 692, 1823, 1859},   {'v', 693, 718, 1823, 1859},   {'w', 719, 748, 1823, 1859},
    {'x', 749, 772, 1823, 1859},   {'y', 773, 798, 1823, 1859},   {'z', 799, 821, 1823, 1859},
    {'.', 256, 271, 1777, 1812},   {':', 667, 689, 1777, 1812},   {' ', 690, 710, 1777, 1812},
}};

// Set 2 repeats set 1's layout further right: the digits by 370 pixels, every other glyph by
// 800, except the colon, which has a place of its own.
constexpr GlyphSet makeSet2() {
  // Starts from a full copy of set 1, so the rows (y1, y2) and the order stay the same; only the
  // columns change. For example, '1' at x 1015..1045 becomes 1385..1415, and 'A' at 175..215
  // becomes 975..1015.
  GlyphSet set = kSet1;
  for (Glyph& g : set) {
    const bool digit = g.ch >= '0' && g.ch <= '9';
    const int16_t shift = digit ? 370 : 800;
    g.x1 = static_cast<int16_t>(g.x1 + shift);
    g.x2 = static_cast<int16_t>(g.x2 + shift);
    if (g.ch == ':') {
      g.x1 = 1467;
      g.x2 = 1489;
    }
  }
  return set;
}
// The shift runs in a constant expression, so set 2 is a ready table with no start-up work.
constexpr GlyphSet kSet2 = makeSet2();

constexpr bool followsOrder(const GlyphSet& set) {
  for (int i = 0; i < kGlyphCount; ++i)
    if (set[i].ch != kGlyphOrder[i]) return false;
  return true;
}
// A reordered, missing or mistyped entry in kSet1 stops the build. Because set 2 is derived from
// set 1, it is checked through the same table.
static_assert(followsOrder(kSet1) && followsOrder(kSet2));

}  // namespace

// Any number other than 2 gives set 1, including 0 or 3.
const GlyphSet& glyphSet(int set) {
  return set == 2 ? kSet2 : kSet1;
}

// A linear scan of the 69 glyphs, first match wins. The pointer refers into a static table, so it
// stays valid for the whole run.
const Glyph* findGlyph(int set, char c) {
  for (const Glyph& g : glyphSet(set))
    if (g.ch == c) return &g;
  return nullptr;
}

}  // namespace sheet
