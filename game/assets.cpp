#include "game/assets.h"

#include "game/game_context.h"
#include "media/window/render_window.h"

// The game's data arrive with the data generator; until then loading finishes at once.
void loadStartupPictures() {}

void runLoadingScreen() { game.loadingDone = true; }

void startTitleMusic() {}

void releaseAssets() {
  delete game.window;
  game.window = nullptr;
}
