#include "tests/support/game_driver.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "game/command_line.h"
#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/startup.h"
#include "media/tools/program_folder.h"
#include "media/window/render_window_gl.h"

std::string builtDataFolder() {
  return TX_TEST_GAME_DATA_DIR;
}

GameDriver::GameDriver(uint32_t frameMs) : GameDriver(GameDriverOptions{frameMs, true, {}}) {}

GameDriver::GameDriver(const GameDriverOptions& options) : GameDriver(options, {}) {}

GameDriver::GameDriver(const GameDriverOptions& options, const std::vector<std::string>& arguments)
    : frameStep(options.frameMs) {
  game = GameContext{};
  std::vector<const char*> args{"tessellix"};
  for (const std::string& argument : arguments) args.push_back(argument.c_str());
  applyCommandLine(parseCommandLine(static_cast<int>(args.size()), args.data()));
  const std::string data = options.dataFolder.empty() ? builtDataFolder() : options.dataFolder;
  std::error_code linkError;
  std::filesystem::create_directory_symlink(data, folder.file("data"), linkError);
  for (const auto& [name, bytes] : options.programFiles) {
    std::ofstream out(folder.file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  folder.useAsProgramFolder();
  setInputSource(&input);
  try {
    startedOk = startUp();
    if (startedOk) {
      if (auto* gl = dynamic_cast<RenderWindowGL*>(game.window)) gl->setFramePacing(false);
      if (options.finishLoading) finishLoading();
    }
  } catch (const std::exception& e) {
    // As the program's entry does: release what was made, keep the message for the test.
    error = e.what();
    shutDown();
    startedOk = false;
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

int GameDriver::finishLoading() {
  if (game.loadingDone) return 0;
  clock.advance(1000);
  if (game.logoPhase == 0) frame();
  int loadingFrames = 0;
  while (!game.loadingDone && loadingFrames < 100) {
    frame();
    ++loadingFrames;
  }
  return loadingFrames;
}

void GameDriver::pointAt(int x, int y) {
  input.x = x;
  input.y = y;
}

void GameDriver::button(bool down) {
  input.button = down;
}

void GameDriver::key(KeyId id, bool down) {
  input.keys[id] = down;
}

void GameDriver::clickAt(int x, int y) {
  pointAt(x, y);
  button(true);
  frame();
  button(false);
  frame();
}
