#include "game/input_dispatch.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "game/ui/key_latch.h"
#include "media/input/input.h"

void dispatchInput() {
  latchKeysOnNewView();
  const ScreenInput input = screenHandlers(game.screenState).input;
  if (input != nullptr) input(getMouseX(), getMouseY());
  if (!isMouseButtonDown()) game.clickLatch = false;
  // A key held across the change a handler just made does nothing on the new view either.
  latchKeysOnNewView();
  releaseKeyLatches();
}
