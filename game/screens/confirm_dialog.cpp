#include "game/screens/confirm_dialog.h"

#include "game/game_context.h"
#include "game/screens.h"

void drawConfirmDialog() {}

void confirmDialogInput(int, int) {
  if (!isPressed()) return;
  game.confirmQuit = false;
  game.askUpload = false;
  game.clickLatch = true;
}
