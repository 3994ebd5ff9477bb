#include "game/web_pages.h"

#include <cstdio>

#include "game/game_context.h"
#include "media/tools/system_dialogs.h"
#include "media/window/render_window.h"
#include "online/online_config.h"

void openWebPage(int page) {
  char address[100] = {};
  if (game.fullScreen) {
    game.fullScreen = false;
    if (game.window != nullptr) game.window->setFullScreen(false);
  }
  const char* root = webSiteRoot().c_str();
  switch (page) {
    case 1:
      std::snprintf(address, sizeof address, "%s", root);
      break;
    case 2:
      std::snprintf(address, sizeof address, "%s/games/tessellix", root);
      break;
    case 3:
      std::snprintf(address, sizeof address, "%s/scores.php?gid=tsx&d=%d", root,
                    static_cast<int>(game.puzzle.gameMode));
      break;
    default:
      return;
  }
  openUrl(address, true);
}
