#include "game/input_dispatch.h"

#include "game/game_context.h"
#include "game/screens.h"
#include "game/ui/focus.h"
#include "game/ui/key_latch.h"
#include "media/input/input.h"

void dispatchInput() {
  const bool newView = latchKeysOnNewView();
  const ScreenHandlers& screen = screenHandlers(game.screenState);
  runInputWithFocus(screen.input, screen.focus != nullptr ? screen.focus() : FocusList{}, newView);
  if (!isMouseButtonDown()) game.clickLatch = false;
  // A key held across the change a handler just made does nothing on the new view either.
  latchKeysOnNewView();
  releaseKeyLatches();
}
