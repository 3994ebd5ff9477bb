#include "game/web_pages.h"

#include <string>

#include "game/game_context.h"
#include "media/tools/system_dialogs.h"
#include "media/window/render_window.h"
#include "online/online_config.h"
#include "puzzle/daily_seeds.h"

void openWebPage(int page) {
  if (game.fullScreen) {
    game.fullScreen = false;
    if (game.window != nullptr) game.window->setFullScreen(false);
  }
  // The address is built whole, however long the configured root: a cut-off address would
  // open some other page.
  std::string address = webSiteRoot();
  switch (page) {
    case kHomePage:
      break;
    case kGamePage:
      address += "/games/tessellix";
      break;
    case kOnlineScorePage:
      // After a daily game, the table of its day and mode.
      if (game.daily.sentDate != 0) {
        address += "/daily?d=" + std::to_string(game.puzzle.gameMode) +
                   "&date=" + formatIsoDate(game.daily.sentDate);
      } else {
        address += "/scores.php?gid=tsx&d=" + std::to_string(game.puzzle.gameMode);
      }
      break;
    default:
      return;
  }
  openUrl(address.c_str(), true);
}
