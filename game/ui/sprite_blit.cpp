/*
 * Thin wrappers that draw through game.spriteSheet, which must be set before any of them is
 * called; unlike drawSparkles, none of them checks it for null.
 */
#include "game/ui/sprite_blit.h"

#include "game/game_context.h"
#include "media/picture/picture.h"

void blitSprite(const sheet::SpriteRect& rect, int x, int y) {
  game.spriteSheet->blitAlpha(rect.x1, rect.y1, rect.x2, rect.y2, x, y, false, false);
}

void blitSpriteZoomed(const sheet::SpriteRect& rect, int x, int y, float zoom, float alpha) {
  // Rotation 0 and no flips: only the zoom and opacity differ from blitSprite.
  game.spriteSheet->blitAlphaRotateScale(rect.x1, rect.y1, rect.x2, rect.y2, x, y, 0.0f, zoom,
                                         alpha, false, false, 0.0f, 0.0f);
}

void fillRect(int x1, int y1, int x2, int y2, float r, float g, float b, float a) {
  game.spriteSheet->drawFilledRect(x1, y1, x2, y2, r, g, b, a);
}

void darkenScreen() {
  // Down to y 800, past the bottom edge, as the background fill.
  fillRect(0, 0, 1024, 800, 0.0f, 0.0f, 0.0f, 0.8f);
}
