/*
 * Checks the two-way table between the game's key ids and SDL scancodes, and the arrow picture
 * used as the software cursor. The first test spot-checks sample pairs in both directions. The
 * second walks every id below Key::Count and requires a known scancode that no other id uses and
 * that maps back to the same id; unmapped codes and Key::None must give the empty answer on each
 * side. The cursor test reads the pixels as 16 per row, four bytes each.
 */
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

#include "media/input/input.h"
#include "media/input/key_id.h"

namespace {

TEST(KeyTableTest, RowsMapToTheirKeys) {
  struct Row {
    KeyId id;
    int code;
  };
  // Several groups are checked at both their first and last pair, such as 10 and 21 for F1 and
  // F12, or 25 and 50 for A and Z.
  const Row rows[] = {
      {0, SDL_SCANCODE_LEFT},       {3, SDL_SCANCODE_RIGHT},      {4, SDL_SCANCODE_SPACE},
      {5, SDL_SCANCODE_LSHIFT},     {6, SDL_SCANCODE_RSHIFT},     {7, SDL_SCANCODE_RETURN},
      {8, SDL_SCANCODE_RCTRL},      {9, SDL_SCANCODE_LCTRL},      {10, SDL_SCANCODE_F1},
      {21, SDL_SCANCODE_F12},       {22, SDL_SCANCODE_BACKSPACE}, {24, SDL_SCANCODE_ESCAPE},
      {25, SDL_SCANCODE_A},         {50, SDL_SCANCODE_Z},         {51, SDL_SCANCODE_0},
      {60, SDL_SCANCODE_9},         {61, SDL_SCANCODE_KP_0},      {70, SDL_SCANCODE_KP_9},
      {71, SDL_SCANCODE_KP_MULTIPLY}, {75, SDL_SCANCODE_KP_DIVIDE}, {76, SDL_SCANCODE_CLEAR},
      {77, SDL_SCANCODE_LALT},      {82, SDL_SCANCODE_SEMICOLON}, {88, SDL_SCANCODE_GRAVE},
      {89, SDL_SCANCODE_LEFTBRACKET}, {92, SDL_SCANCODE_APOSTROPHE}, {93, SDL_SCANCODE_END},
      {96, SDL_SCANCODE_INSERT},    {97, SDL_SCANCODE_PRINTSCREEN}, {99, SDL_SCANCODE_PAGEDOWN},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platformCodeForKey(row.id), row.code) << "key id " << row.id;
    EXPECT_EQ(keyIdForVirtualKey(row.code), row.id) << "key id " << row.id;
  }
}

TEST(KeyTableTest, EveryIdHasItsOwnKeyAndUnknownCodesGiveNone) {
  std::set<int> codes;
  for (KeyId id = 0; id < Key::Count; ++id) {
    int code = platformCodeForKey(id);
    EXPECT_NE(code, SDL_SCANCODE_UNKNOWN) << id;
    // set::insert reports false in second when the code is already present, so two ids sharing one
    // scancode fail here and name the later id.
    EXPECT_TRUE(codes.insert(code).second) << "key id " << id << " repeats a key";
    EXPECT_EQ(keyIdForVirtualKey(code), id);
  }
  EXPECT_EQ(keyIdForVirtualKey(SDL_SCANCODE_F13), Key::None);
  // A negative code lies outside every scancode and must still give Key::None rather than an id.
  EXPECT_EQ(keyIdForVirtualKey(-1), Key::None);
  EXPECT_EQ(platformCodeForKey(Key::None), SDL_SCANCODE_UNKNOWN);
}

TEST(SoftwareCursorTest, ArrowHasItsOutlineAndTransparentRest) {
  const unsigned char* pixels = softwareCursorPixels();
  // Pixel (row, col) starts at byte (row * 16 + col) * 4 with alpha last; for example (1, 1)
  // starts at 68 and its alpha is byte 71.
  auto alpha = [&](int row, int col) { return pixels[(row * 16 + col) * 4 + 3]; };
  auto red = [&](int row, int col) { return pixels[(row * 16 + col) * 4]; };
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(red(0, 0), 255);   // white outline
  EXPECT_EQ(red(1, 1), 0);     // black body
  EXPECT_EQ(alpha(1, 1), 255);
  EXPECT_EQ(alpha(0, 2), 0);   // transparent
  EXPECT_EQ(alpha(15, 0), 0);  // the last row is empty
  EXPECT_EQ(alpha(8, 9), 255);
}

}  // namespace
