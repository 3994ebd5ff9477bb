#include "game/web_pages.h"

#include <string>

#include "game/game_context.h"
#include "game/ui/sprite_text.h"
#include "media/tools/system_dialogs.h"
#include "media/window/render_window.h"
#include "online/online_config.h"

void openWebPage(int page) {
  if (game.fullScreen) {
    game.fullScreen = false;
    if (game.window != nullptr) game.window->setFullScreen(false);
  }
  // The address is built whole, however long the configured root: a cut-off address would
  // open some other page.
  std::string address = webSiteRoot();
  switch (page) {
    case 1:
      break;
    case 2:
      address += "/games/tessellix";
      break;
    case 3:
      address +=
          "/scores.php?gid=tsx&d=" + formatThousands(static_cast<uint32_t>(game.puzzle.gameMode));
      break;
    default:
      return;
  }
  openUrl(address.c_str(), true);
}
