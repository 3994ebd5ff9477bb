/*
 * Brings the game up in a fixed order and tears it down again. The settings are read before the
 * window is made, because the file's full-screen choice decides the window mode. The long-lived
 * objects, files and first pictures follow only once a window exists.
 */
#include "game/startup.h"

#include <cstring>
#include <ios>
#include <string>

#include "game/assets.h"
#include "game/game_context.h"
#include "game/player_file.h"
#include "game/reduced_motion.h"
#include "game/saved_game.h"
#include "game/settings_file.h"
#include "game/sparkles.h"
#include "media/input/input.h"
#include "media/package/resource_package.h"
#include "media/tools/program_folder.h"
#include "media/tools/system_dialogs.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "online/net_online_scores.h"
#include "scores/high_score_file.h"

namespace {

// The package's own read errors speak of streams; the player is told which file is at fault.
ResourcePackage* openResourcePackage() {
  // A package that cannot be opened is reported with this path as a ResourcePackageError, which
  // propagates out of startUp.
  const std::string path = makeAssetPath("data/tessellix.res");
  try {
    return new ResourcePackage(path.c_str());
  } catch (const std::ios_base::failure&) {
    throw ResourcePackageError("The resource package " + path + " is missing or cannot be read.");
  }
}

}  // namespace

bool startUp() {
  initProgramFolder();
  loadSettings();
  decideReducedMotion();
  game.window = createRenderWindow(WindowKind::OpenGL, false);
  if (!game.window->createWindow(1024, 768, 32, !game.fullScreen, "Tessellix")) {
    // On failure the half-made window is deleted and nulled before the message is shown, so
    // nothing is left to release.
    std::string reason = std::string("The game window could not be opened: ") + lastPlatformError();
    delete game.window;
    game.window = nullptr;
    showMessageBox("Tessellix", reason.c_str());
    return false;
  }
  hideCursor();
  game.onlineScores = NetOnlineScores::create();
  game.resourcePackage = openResourcePackage();
  std::memset(game.playerName, 0, sizeof game.playerName);
  game.puzzle.gameMode = 1;
  game.nameEntry.lastKey = 51;
  game.puzzle.random.seed(getMilliseconds());
  resetSparkles();
  loadHighScores(game.highScores);
  loadPlayerName(game.playerName);
  loadSavedGameAtStart();
  // Both clocks take the same reading, made after the files have been loaded.
  game.frameNow = game.startTime = getMilliseconds();
  loadStartupPictures();
  game.window->resetView();
  return true;
}

void shutDown() {
  stopSavedGameWriter();
  releaseAssets();
  showCursor();
  game.onlineScores.reset();
  // Nulled after deleting, so a second shutDown deletes nothing.
  delete game.resourcePackage;
  game.resourcePackage = nullptr;
}
