/*
 * Applies hover and press to the sparkles and the click latch shared in game. updateButton is the
 * per-frame test. leaveButtons resets the stars, so the next hover starts their cycle from the
 * beginning.
 */
#include "game/ui/button.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "game/sparkles.h"
#include "media/input/input.h"

ButtonEvent updateButton(const Button& button, int x, int y) {
  if (!button.area.contains(x, y)) return ButtonEvent::Away;
  const bool down = isMouseButtonDown();
  // With needsLatchClear false, a held button reports Pressed on every frame.
  const bool pressed = button.rule.needsLatchClear ? down && !game.clickLatch : down;
  if (!pressed) {
    showSparklesAt(button.anchorX, button.anchorY);
    return ButtonEvent::Hovered;
  }
  if (button.rule.takesLatch) game.clickLatch = true;
  if (button.rule.hidesSparkles) game.sparkles.shown = false;
  return ButtonEvent::Pressed;
}

bool isPressedOn(const ScreenArea& area, int x, int y) {
  return area.contains(x, y) && isPressed();
}

void showSparklesAt(int x, int y) {
  game.sparkles.anchorX = x;
  game.sparkles.anchorY = y;
  game.sparkles.shown = true;
}

void hideSparkles() {
  game.sparkles.shown = false;
}

void leaveButtons() {
  resetSparkles();
  hideSparkles();
}
