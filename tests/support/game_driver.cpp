#include "tests/support/game_driver.h"

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"

GameDriver::GameDriver(uint32_t frameMs) : frameStep(frameMs) {
  game = GameContext{};
  folder.useAsProgramFolder();
  setInputSource(&input);
  startedOk = startUp();
  if (startedOk) {
    if (auto* gl = dynamic_cast<RenderWindowGL*>(game.window)) gl->setFramePacing(false);
  }
}

GameDriver::~GameDriver() {
  if (startedOk) shutDown();
  setInputSource(nullptr);
  setProgramFolderForTesting(nullptr);
  game = GameContext{};
}

void GameDriver::frame() {
  clock.advance(frameStep);
  runFrame();
}

void GameDriver::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

void GameDriver::pointAt(int x, int y) {
  input.x = x;
  input.y = y;
}

void GameDriver::button(bool down) { input.button = down; }

void GameDriver::key(KeyId id, bool down) { input.keys[id] = down; }

void GameDriver::clickAt(int x, int y) {
  pointAt(x, y);
  button(true);
  frame();
  button(false);
  frame();
}
