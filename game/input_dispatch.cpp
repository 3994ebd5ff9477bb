#include "game/input_dispatch.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "media/input/input.h"

void dispatchInput() {
  const ScreenInput input = screenHandlers(game.screenState).input;
  if (input != nullptr) input(getMouseX(), getMouseY());
  if (!isMouseButtonDown()) game.clickLatch = false;
}
