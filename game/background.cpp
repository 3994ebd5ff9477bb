#include "game/background.h"

#include "game/game_context.h"
#include "media/window/render_window.h"

// Until the sprite sheet is loaded the window clears to the same warm yellow.
void fillBackground() {
  game.window->setClearColor(0.98f, 0.80f, 0.33f, 1.0f);
  game.window->setView(0, 0, 0, 1.0f, true);
}

void drawScrollingBackground() {}
