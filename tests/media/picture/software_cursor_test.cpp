#include <gtest/gtest.h>

#include "gl_test_window.h"
#include "media/input/input.h"
#include "media/input/software_cursor.h"

namespace {

TEST(SoftwareCursor, ArrowIsDrawnWithItsTipAtTheMouse) {
  openGlTestWindow();
  clearFrame(0, 0, 1);
  ScriptedInput input;
  input.x = 500;
  input.y = 400;
  setInputSource(&input);
  drawSoftwareCursor();
  EXPECT_EQ(readPixel(500, 400), (Rgb{255, 255, 255}));  // the white outline at the tip
  EXPECT_EQ(readPixel(502, 404), (Rgb{0, 0, 0}));        // the black body
  EXPECT_EQ(readPixel(510, 400), (Rgb{0, 0, 255}));      // transparent around the arrow
  EXPECT_EQ(readPixel(499, 400), (Rgb{0, 0, 255}));
  deleteSoftwareCursor();
  setInputSource(nullptr);
}

}  // namespace
