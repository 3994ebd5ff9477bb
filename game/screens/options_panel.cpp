#include "game/screens/options_panel.h"

#include "game/game_context.h"
#include "game/screens.h"

void drawOptionsPanel() {}

void optionsPanelInput(int, int) {
  if (!isPressed()) return;
  game.optionsOpen = false;
  game.clickLatch = true;
}
