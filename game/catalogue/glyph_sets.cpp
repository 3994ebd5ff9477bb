#include "game/catalogue/glyph_sets.h"

namespace sheet {
namespace {

// Set 1. Digits on one row; capitals from x 175 on a row, punctuation with the colon and the
// space on the next, small letters on a third.
constexpr GlyphSet kSet1 = {{
    {'1', 1015, 1045, 1047, 1084}, {'2', 1046, 1068, 1047, 1084}, {'3', 1069, 1092, 1047, 1084},
    {'4', 1093, 1117, 1047, 1084}, {'5', 1118, 1142, 1047, 1084}, {'6', 1143, 1165, 1047, 1084},
    {'7', 1166, 1187, 1047, 1084}, {'8', 1188, 1210, 1047, 1084}, {'9', 1211, 1233, 1047, 1084},
    {'0', 1234, 1256, 1047, 1084}, {',', 175, 190, 1777, 1812},   {'&', 191, 217, 1777, 1812},
    {'!', 218, 233, 1777, 1812},   {'-', 234, 251, 1777, 1812},   {'A', 175, 215, 1731, 1767},
    {'B', 216, 242, 1731, 1767},   {'C', 243, 271, 1731, 1767},   {'D', 272, 300, 1731, 1767},
    {'E', 301, 327, 1731, 1767},   {'F', 328, 352, 1731, 1767},   {'G', 353, 381, 1731, 1767},
    {'H', 382, 412, 1731, 1767},   {'I', 413, 428, 1731, 1767},   {'J', 429, 453, 1731, 1767},
    {'K', 454, 479, 1731, 1767},   {'L', 480, 504, 1731, 1767},   {'M', 505, 539, 1731, 1767},
    {'N', 540, 569, 1731, 1767},   {'O', 570, 602, 1731, 1767},   {'P', 603, 626, 1731, 1767},
    {'Q', 627, 659, 1731, 1767},   {'R', 660, 684, 1731, 1767},   {'S', 685, 710, 1731, 1767},
    {'T', 711, 736, 1731, 1767},   {'U', 737, 767, 1731, 1767},   {'V', 768, 795, 1731, 1767},
    {'W', 796, 828, 1731, 1767},   {'X', 829, 855, 1731, 1767},   {'Y', 856, 881, 1731, 1767},
    {'Z', 882, 909, 1731, 1767},   {'a', 175, 205, 1823, 1859},   {'b', 206, 232, 1823, 1859},
    {'c', 233, 256, 1823, 1859},   {'d', 257, 283, 1823, 1859},   {'e', 284, 307, 1823, 1859},
    {'f', 308, 324, 1823, 1859},   {'g', 325, 350, 1823, 1859},   {'h', 351, 376, 1823, 1859},
    {'i', 377, 391, 1823, 1859},   {'j', 392, 406, 1823, 1859},   {'k', 407, 429, 1823, 1859},
    {'l', 430, 444, 1823, 1859},   {'m', 445, 477, 1823, 1859},   {'n', 478, 503, 1823, 1859},
    {'o', 504, 529, 1823, 1859},   {'p', 530, 556, 1823, 1859},   {'q', 557, 583, 1823, 1859},
    {'r', 584, 604, 1823, 1859},   {'s', 605, 626, 1823, 1859},   {'t', 627, 644, 1823, 1859},
    {'u', 645, 670, 1823, 1859},   {'v', 671, 692, 1823, 1859},   {'w', 693, 719, 1823, 1859},
    {'x', 720, 742, 1823, 1859},   {'y', 743, 764, 1823, 1859},   {'z', 765, 786, 1823, 1859},
    {'.', 252, 267, 1777, 1812},   {':', 667, 689, 1777, 1812},   {' ', 690, 710, 1777, 1812},
}};

// Set 2 repeats set 1's layout further right: the digits by 370 pixels, every other glyph by
// 800, except the colon, which has a place of its own.
constexpr GlyphSet makeSet2() {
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
constexpr GlyphSet kSet2 = makeSet2();

constexpr bool followsOrder(const GlyphSet& set) {
  for (int i = 0; i < kGlyphCount; ++i)
    if (set[i].ch != kGlyphOrder[i]) return false;
  return true;
}
static_assert(followsOrder(kSet1) && followsOrder(kSet2));

}  // namespace

const GlyphSet& glyphSet(int set) {
  return set == 2 ? kSet2 : kSet1;
}

const Glyph* findGlyph(int set, char c) {
  for (const Glyph& g : glyphSet(set))
    if (g.ch == c) return &g;
  return nullptr;
}

}  // namespace sheet
