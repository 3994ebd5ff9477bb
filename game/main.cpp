// The program's entry: the command line, start-up, the frame loop until the window asks to
// quit, shutdown.
#include <exception>

#include "game/command_line.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/reduced_motion.h"
#include "game/startup.h"
#include "media/tools/system_dialogs.h"

int main(int argc, char** argv) {
  const int status = applyCommandLine(parseCommandLine(argc, argv));
  if (status >= 0) return status;
  readDesktopMotionSetting();
  try {
    if (!startUp()) return 1;
    runFrameLoop();
    shutDown();
  } catch (const std::exception& error) {
    // A damaged or missing resource package ends the game here, in order: everything made so
    // far is released first, so the full-screen window is gone before the message shows.
    shutDown();
    showMessageBox("Tessellix", error.what());
    return 1;
  }
  return 0;
}
