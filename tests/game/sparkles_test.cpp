// The hover sparkles' animation and, in the real game, the sparkles and the pointer on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/game_context.h"
#include "game/sparkles.h"
#include "media/window/render_window.h"
#include "tests/media/window/tga_reader.h"
#include "tests/support/game_driver.h"

namespace {

// The animation alone: no window, no sprite sheet, nothing drawn.
class SparkleAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameContext{};
    resetSparkles();
  }
  void TearDown() override { game = GameContext{}; }
};

// Whatever the cluster's layout, a reset puts every star back as the first reset left it: not
// yet pulsing, at the start angle, with its own place and speeds. The shared counter runs on.
TEST_F(SparkleAnimation, ResetRestoresTheStartValuesButKeepsTheCounter) {
  Sparkle fresh[10];
  for (int i = 0; i < 10; ++i) {
    fresh[i] = game.sparkles.stars[i];
    EXPECT_GT(fresh[i].period, 0) << i;
    EXPECT_EQ(fresh[i].angle, 50.0f) << i;
    EXPECT_EQ(fresh[i].zoom, 0.0f) << i;
    EXPECT_TRUE(fresh[i].growing) << i;
    EXPECT_TRUE(fresh[i].waiting) << i;
  }
  for (int frame = 0; frame < 300; ++frame) drawSparkles();
  int moved = 0;
  for (int i = 0; i < 10; ++i) moved += game.sparkles.stars[i].angle != fresh[i].angle ? 1 : 0;
  ASSERT_EQ(moved, 10);  // every star has pulsed by now
  const int32_t counter = game.sparkles.counter;

  resetSparkles();
  EXPECT_EQ(game.sparkles.counter, counter);
  for (int i = 0; i < 10; ++i) {
    const Sparkle& star = game.sparkles.stars[i];
    EXPECT_EQ(star.dx, fresh[i].dx) << i;
    EXPECT_EQ(star.dy, fresh[i].dy) << i;
    EXPECT_EQ(star.period, fresh[i].period) << i;
    EXPECT_EQ(star.angleStep, fresh[i].angleStep) << i;
    EXPECT_EQ(star.zoomStep, fresh[i].zoomStep) << i;
    EXPECT_EQ(star.angle, 50.0f) << i;
    EXPECT_EQ(star.zoom, 0.0f) << i;
    EXPECT_TRUE(star.growing) << i;
    EXPECT_TRUE(star.waiting) << i;
  }
}

TEST_F(SparkleAnimation, StarsWaitForAMultipleOfTheirPeriodAndStarEightComesFirst) {
  for (int frame = 1; frame <= 15; ++frame) {
    drawSparkles();
    for (const Sparkle& star : game.sparkles.stars) ASSERT_TRUE(star.waiting) << frame;
  }
  drawSparkles();
  EXPECT_EQ(game.sparkles.counter, 16);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(game.sparkles.stars[i].waiting, i != 8) << i;
  EXPECT_FLOAT_EQ(game.sparkles.stars[8].zoom, 0.045f);
  EXPECT_FLOAT_EQ(game.sparkles.stars[8].angle, 54.0f);
  EXPECT_EQ(game.sparkles.stars[0].angle, 50.0f);  // waiting stars do not turn
}

TEST_F(SparkleAnimation, APulseGrowsPastOnePointFourShrinksBelowZeroThenWaits) {
  // Star 2 (period 100, step 0.04) is released on counter 100; its pulse ends well before 200.
  const Sparkle& star = game.sparkles.stars[2];
  game.sparkles.counter = 99;
  drawSparkles();
  ASSERT_FALSE(star.waiting);
  float highest = 0.0f;
  int frames = 0;
  bool drawnAtNegativeZoom = false;
  while (!star.waiting && frames < 200) {
    drawSparkles();
    ++frames;
    highest = std::max(highest, star.zoom);
    if (star.zoom < 0.0f && !star.waiting) drawnAtNegativeZoom = true;
  }
  EXPECT_TRUE(star.waiting);
  EXPECT_TRUE(drawnAtNegativeZoom);
  EXPECT_GE(highest, 1.4f);
  EXPECT_LT(highest, 1.4f + 0.041f);
  EXPECT_NEAR(frames, 2 * 1.4 / 0.04, 3);
  // Waiting again: the zoom goes back to 0 on the next frame, and stays until counter 200.
  drawSparkles();
  EXPECT_EQ(star.zoom, 0.0f);
  EXPECT_TRUE(star.growing);
  while (game.sparkles.counter < 199) drawSparkles();
  EXPECT_TRUE(star.waiting);
  drawSparkles();
  EXPECT_FALSE(star.waiting);
}

TEST_F(SparkleAnimation, CounterWrapsFrom999To1SoAStarWaitsLongerAcrossTheWrap) {
  game.sparkles.counter = 899;
  drawSparkles();
  EXPECT_EQ(game.sparkles.counter, 900);
  EXPECT_FALSE(game.sparkles.stars[2].waiting);  // period 100
  int releasedAt = 0;
  for (int frame = 1; frame <= 300 && releasedAt == 0; ++frame) {
    const bool wasWaiting = game.sparkles.stars[2].waiting;
    drawSparkles();
    ASSERT_GE(game.sparkles.counter, 1);
    ASSERT_LE(game.sparkles.counter, 999);
    if (wasWaiting && !game.sparkles.stars[2].waiting) releasedAt = frame;
  }
  EXPECT_EQ(releasedAt, 199);  // 900 -> 999, then 1 -> 100
  EXPECT_EQ(game.sparkles.counter, 100);
}

// The real game, drawing on its yellow background.
class SparklesOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver.started()) << driver.startError();
    // A state number no screen has: the frames show the background fill alone, with the
    // sparkles and the pointer over it.
    game.screenState = static_cast<ScreenState>(kScreenStateCount);
  }

  TgaImage grab() {
    const std::string path = driver.folder.file("grab.tga");
    EXPECT_TRUE(game.window->saveScreenshot(path.c_str(), 2, 0, 0));
    return readTga(path);
  }

  // Pixels of the box (x, y, w, h) that are not the background's warm yellow.
  static int inkIn(const TgaImage& image, int x, int y, int w, int h) {
    int ink = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        const uint8_t* p = image.at(i, j);
        const bool yellow =
            std::abs(p[2] - 250) < 6 && std::abs(p[1] - 204) < 6 && std::abs(p[0] - 84) < 6;
        ink += yellow ? 0 : 1;
      }
    }
    return ink;
  }

  GameDriver driver;
};

TEST_F(SparklesOnScreen, PointerIsDrawnWithItsCornerAtTheMouse) {
  driver.pointAt(300, 200);
  driver.frame();
  TgaImage first = grab();
  EXPECT_GT(inkIn(first, 300, 200, 70, 82), 300);
  EXPECT_EQ(inkIn(first, 280, 180, 20, 120), 0);  // nothing left of the hot spot
  EXPECT_EQ(inkIn(first, 280, 180, 120, 20), 0);  // nor above it
  driver.pointAt(650, 500);
  driver.frame();
  TgaImage moved = grab();
  EXPECT_EQ(inkIn(moved, 300, 200, 70, 82), 0);
  EXPECT_GT(inkIn(moved, 650, 500, 70, 82), 300);
}

TEST_F(SparklesOnScreen, HoveredSparklesTwinkleAroundTheAnchor) {
  driver.pointAt(1000, 10);  // the pointer out of the way
  game.sparkles.anchorX = 400;
  game.sparkles.anchorY = 300;
  game.sparkles.shown = true;
  game.sparkles.counter = 0;
  resetSparkles();
  // Star 8 (40, 45) is released on counter 16 and reaches a large zoom about 30 frames later.
  driver.frames(16 + 30);
  ASSERT_FALSE(game.sparkles.stars[8].waiting);
  ASSERT_GT(game.sparkles.stars[8].zoom, 1.0f);
  TgaImage screen = grab();
  EXPECT_GT(inkIn(screen, 400 + 40 - 4, 300 + 45 - 4, 22, 22), 20);
  EXPECT_EQ(inkIn(screen, 0, 600, 300, 100), 0);  // far from the cluster: plain background

  game.sparkles.shown = false;
  const int counter = game.sparkles.counter;
  driver.frame();
  EXPECT_EQ(game.sparkles.counter, counter);  // stands still while nothing is hovered
  EXPECT_EQ(inkIn(grab(), 400 + 40 - 4, 300 + 45 - 4, 22, 22), 0);
}

}  // namespace
