#include "game/input_dispatch.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "media/input/input.h"

namespace {

void runInput(int state, int x, int y) {
  ScreenInput input = screenHandlers(state).input;
  if (input != nullptr) input(x, y);
}

}  // namespace

void dispatchInput() {
  int x = getMouseX();
  int y = getMouseY();
  if (isKeyDown(Key::Escape) && game.screenState == Playing) {
    // Escape opens the options panel during play (again, if it is open already).
    game.optionsOpen = true;
    runInput(Playing, x, y);
  } else {
    switch (game.screenState) {
      case HighScores:
        if (isPressed() && !game.askUpload) {
          // The first click on the high-score screen brings up the upload question.
          game.askUpload = true;
          game.clickLatch = true;
        } else {
          runInput(HighScores, x, y);
        }
        break;
      case NewGame:
      case IntroPanel:
      case IntroLogo:
      case IntroButtons:
        break;
      default:
        runInput(game.screenState, x, y);
        break;
    }
  }
  if (!isMouseButtonDown()) game.clickLatch = false;
}
