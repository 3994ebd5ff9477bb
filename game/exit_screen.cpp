/*
 * Draws the exit screen as one full-screen picture and turns the pointer over its painted buttons
 * into hover sparkles or actions, and does the same for the online-scores screen's buttons. Each
 * handler tests fixed rectangles: a press quits or changes screen and latches the click, while a
 * hover anchors the sparkles 13 pixels up and left of that button's top-left corner.
 */
#include "game/exit_screen.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "game/web_pages.h"
#include "media/picture/picture.h"
#include "media/window/render_window.h"

namespace {

// Bounds are inclusive, so x = 716 still hits the first exit button.
bool inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void showSparklesAt(int x, int y) {
  game.hoverX = x;
  game.hoverY = y;
  game.hoverSparkles = true;
}

void quitFromExitScreen() {
  game.clickLatch = true;
  game.hoverSparkles = false;
  game.window->requestQuit();
}

}  // namespace

void drawExitScreen() {
  // The whole screen is the splash picture; its artwork holds the two buttons.
  game.splashPicture->blitNoBlend(0, 0, 1024, 768, 0, 0, false, false);
}

void handleExitScreenInput(int x, int y) {
  if (inside(x, y, 540, 710, 716, 765)) {
    if (isPressed()) {
      quitFromExitScreen();
    } else {
      showSparklesAt(527, 697);
    }
  } else if (inside(x, y, 750, 710, 927, 765)) {
    if (isPressed()) {
      openWebPage(2);
      quitFromExitScreen();
    } else {
      showSparklesAt(737, 697);
    }
  }
  // Leaving the buttons keeps the sparkles at the last one hovered.
}

void handleOnlineScoresButtons(int x, int y) {
  if (inside(x, y, 522, 649, 724, 691)) {
    if (isPressed()) {
      game.screenState = ModeSelect;
      game.clickLatch = true;
      game.hoverSparkles = false;
    } else {
      showSparklesAt(509, 636);
    }
    return;
  }
  game.hoverSparkles = false;
  // This area gives no sparkles and reacts only to a press.
  if (inside(x, y, 806, 628, 908, 712) && isPressed()) {
    game.screenState = ModeSelect;
    game.clickLatch = true;
    openWebPage(3);
  }
}
