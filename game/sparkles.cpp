/*
 * Animates a cluster of ten stars around an anchor set by the buttons, and draws the game's own
 * pointer. resetSparkles loads each star from kStarts. drawSparkles runs every frame: it advances
 * a shared counter and each star's turn-and-pulse cycle, but draws only while game.sparkles.shown
 * is set, so the cycle keeps running while the stars are hidden.
 */
#include "game/sparkles.h"

#include <cstdint>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "media/input/input.h"
#include "media/picture/picture.h"

namespace {

struct SparkleStart {
  int32_t dx, dy, period;
  float angleStep, zoomStep;
};

// Where each star sits in the cluster and how fast it turns and pulses.
constexpr SparkleStart kStarts[10] = {
    {90, 5, 40, 2.0f, 0.02f},    {20, 29, 25, 3.0f, 0.01f},   {190, 10, 100, 4.0f, 0.04f},
    {110, 25, 30, 5.0f, 0.05f},  {210, 35, 60, 5.0f, 0.025f}, {0, 15, 20, 3.0f, 0.035f},
    {100, 53, 17, 7.0f, 0.03f},  {200, 55, 23, 6.0f, 0.05f},  {40, 45, 16, 4.0f, 0.045f},
    {160, 20, 69, 6.0f, 0.062f},
};

// The anchor and the offset are added as 16-bit screen coordinates.
int sum16(int32_t a, int32_t b) {
  // Wraps the sum into the signed 16-bit range, so 32767 + 1 gives -32768.
  return static_cast<int16_t>(static_cast<uint16_t>(a + b));
}

void drawStar(const Sparkle& star) {
  const sheet::SpriteRect& r = sheet::kStar;
  game.spriteSheet->blitAlphaRotateScale(
      r.x1, r.y1, r.x2, r.y2, sum16(game.sparkles.anchorX, star.dx),
      sum16(game.sparkles.anchorY, star.dy), star.angle, star.zoom, 1.0f, false, false, 0.0f, 0.0f);
}

}  // namespace

void resetSparkles() {
  for (int i = 0; i < 10; ++i) {
    Sparkle& star = game.sparkles.stars[i];
    star.dx = kStarts[i].dx;
    star.dy = kStarts[i].dy;
    star.period = kStarts[i].period;
    star.angle = 50.0f;
    star.angleStep = kStarts[i].angleStep;
    star.zoomStep = kStarts[i].zoomStep;
    star.zoom = 0.0f;
    star.growing = true;
    star.waiting = true;
  }
}

void drawSparkles() {
  // The counter runs from 1 to 999. A star leaves its wait on frames that are multiples of its
  // period, for example every 40th frame for the first star.
  if (++game.sparkles.counter >= 1000) game.sparkles.counter = 1;
  for (Sparkle& star : game.sparkles.stars) {
    if (game.sparkles.counter % star.period == 0) {
      star.waiting = false;
    } else if (star.waiting) {
      star.zoom = 0.0f;
      star.growing = true;
      continue;
    }
    star.angle += star.angleStep;
    if (star.angle >= 360.0f) star.angle = 0.0f;
    // Zoom grows by zoomStep up to 1.4 and then shrinks. Once it drops below 0 the star waits
    // again and its zoom is reset, so the first star (step 0.02) pulses over about 140 frames.
    if (star.zoom >= 1.4f) star.growing = false;
    if (star.zoom < 0.0f) star.waiting = true;
    if (!star.waiting) star.zoom += star.growing ? star.zoomStep : -star.zoomStep;
    if (game.sparkles.shown && game.spriteSheet != nullptr) drawStar(star);
  }
}

void drawPointer() {
  if (game.spriteSheet == nullptr) return;
  const sheet::SpriteRect& r = sheet::kPointer;
  game.spriteSheet->blitAlpha(r.x1, r.y1, r.x2, r.y2, getMouseX(), getMouseY(), false, false);
}
