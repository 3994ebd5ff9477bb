#include "game/frame_loop.h"

#include "game/assets.h"
#include "game/background.h"
#include "game/game_context.h"
#include "game/input_dispatch.h"
#include "game/saved_game.h"
#include "game/screens.h"
#include "game/sparkles.h"
#include "media/input/input.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "puzzle/level_rules.h"

void setUpNewGame() {
  setupNewGame(game.board, game.puzzle);
  recordNewGame();
}

void runFrame() {
  // Everything this frame reads of the keys, the button and the pointer comes from this sample.
  sampleInput();
  uint32_t now = getMilliseconds();
  game.frameDelta = now - game.previousFrameClock;  // modulo 2^32
  game.previousFrameClock = now;
  game.frameNow = getMilliseconds();

  if (!game.loadingDone) {
    drawLoadingScreen();
  } else {
    releaseLoadingPictures();  // the previous frame, the last to draw them, is on screen
    fillBackground();
    if (game.screenState == TitleZoomOut) game.hoverSparkles = false;
    if (game.screenState == NewGame) {
      setUpNewGame();
      game.screenState = Playing;
    } else {
      ScreenDraw draw = screenHandlers(game.screenState).draw;
      if (draw != nullptr) draw();
    }
  }
  if (game.loadingDone && !game.musicStarted) {
    startTitleMusic();
    game.musicStarted = true;
  }
  dispatchInput();
  if (game.hoverSparkles) drawSparkles();
  if (game.loadingDone) drawPointer();
  game.window->flipBackBuffer(true, true);

  game.scrollPhase += static_cast<float>(game.frameDelta) * 0.09f;
  if (game.scrollPhase > 72.0f) game.scrollPhase = 0.0f;
}

void runFrameLoop() {
  do {
    runFrame();
  } while (!game.window->isQuitRequested());
}
