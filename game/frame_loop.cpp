/*
 * Runs the game one frame at a time. Each frame samples input and advances the clock, then draws
 * either the loading screen or the current screen's handlers. It then dispatches input, draws the
 * sparkles and pointer on top, flips the back buffer and may trim the heap. The screen's handlers
 * are looked up from game.screenState each time, so a screen change made by a handler is picked up
 * at the next lookup.
 */
#include "game/frame_loop.h"

#include "game/assets.h"
#include "game/background.h"
#include "game/game_context.h"
#include "game/heap_trim.h"
#include "game/input_dispatch.h"
#include "game/reduced_motion.h"
#include "game/saved_game.h"
#include "game/screens.h"
#include "game/sparkles.h"
#include "media/input/input.h"
#include "media/window/clock.h"
#include "media/window/render_window.h"
#include "puzzle/level_rules.h"

void setUpNewGame() {
  // recordNewGame records game.puzzle as this call leaves it, so this must come first.
  setupNewGame(game.board, game.puzzle);
  recordNewGame();
}

void runFrame() {
  // Everything this frame reads of the keys, the button and the pointer comes from this sample.
  sampleInput();
  uint32_t now = getMilliseconds();
  // Unsigned wrap keeps the delta right across the clock's rollover: a previous clock of
  // 4294967290 and a new one of 6 give 12.
  game.frameDelta = now - game.previousFrameClock;  // modulo 2^32
  game.previousFrameClock = now;
  game.frameNow = getMilliseconds();

  if (!game.loading.done) {
    drawLoadingScreen();
  } else {
    releaseLoadingPictures();  // the previous frame, the last to draw them, is on screen
    settleTransitions();
    fillBackground();
    const ScreenHandlers& screen = screenHandlers(game.screenState);
    if (screen.update != nullptr) screen.update();
    if (screen.draw != nullptr) screen.draw();
    if (screen.advance != nullptr) screen.advance();
    if (screen.overlay != nullptr) screen.overlay();
  }
  if (game.loading.done && !game.loading.musicStarted) {
    startTitleMusic();
    game.loading.musicStarted = true;
  }
  dispatchInput();
  if (game.sparkles.shown) drawSparkles();
  if (game.loading.done) drawPointer();
  game.window->flipBackBuffer(true, true);
  trimHeapAtQuietMoments();

  // At 0.09 per millisecond the phase reaches 72 after 800 ms; it then restarts at 0, and the
  // overshoot is dropped.
  if (!reducedMotion()) game.scrollPhase += static_cast<float>(game.frameDelta) * 0.09f;
  if (game.scrollPhase > 72.0f) game.scrollPhase = 0.0f;
}

void runFrameLoop() {
  do {
    runFrame();
  } while (!game.window->isQuitRequested());
}
