#include "game/screens/exit_screen.h"

#include "game/assets.h"
#include "game/game_context.h"
#include "game/ui/button.h"
#include "game/web_pages.h"
#include "media/picture/picture.h"
#include "media/window/render_window.h"

namespace {

constexpr Button kExitButton{{540, 710, 716, 765}, 527, 697};
constexpr Button kGamePageButton{{750, 710, 927, 765}, 737, 697};

}  // namespace

void drawExitScreen() {
  // The whole screen is the splash picture; its artwork holds the two buttons.
  loadSplashPictureOnce();
  game.splashPicture->blitNoBlend(0, 0, 1024, 768, 0, 0, false, false);
}

FocusList exitScreenFocus() {
  static const FocusItem kItems[] = {focusOn(kExitButton), focusOn(kGamePageButton)};
  return focusList(kItems);
}

void exitScreenInput(int x, int y) {
  // Leaving the buttons keeps the sparkles at the last one hovered.
  if (updateButton(kExitButton, x, y) == ButtonEvent::Pressed) {
    game.window->requestQuit();
  } else if (updateButton(kGamePageButton, x, y) == ButtonEvent::Pressed) {
    openWebPage(kGamePage);
    game.window->requestQuit();
  }
}
