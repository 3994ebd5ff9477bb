/*
 * Drives the real game one frame at a time on a manual clock. The constructor resets the global
 * game context, applies the command line and links the built data into a temporary program folder.
 * It then writes any program files, installs that folder and the input source, and runs start-up.
 * An exception during start-up or loading is caught: the game is shut down and the message kept
 * for startError. Input calls record state in the scripted source and, with SDL events on, also
 * queue a matching SDL event that carries the stored pointer position.
 */
#include "tests/support/game_driver.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include <SDL.h>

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
    : frameStep(options.frameMs), sdlEvents(options.sdlEvents) {
  game = GameContext{};
  // The parser expects the program name first; the pointers point into `arguments`, which outlives
  // the parse.
  std::vector<const char*> args{"tessellix"};
  for (const std::string& argument : arguments) args.push_back(argument.c_str());
  applyCommandLine(parseCommandLine(static_cast<int>(args.size()), args.data()));
  const std::string data = options.dataFolder.empty() ? builtDataFolder() : options.dataFolder;
  std::error_code linkError;
  // The error_code overload reports a failed link in linkError instead of throwing, and start-up
  // goes on either way.
  std::filesystem::create_directory_symlink(data, folder.file("data"), linkError);
  for (const auto& [name, bytes] : options.programFiles) {
    std::ofstream out(folder.file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  folder.useAsProgramFolder();
  // With SDL events on, no scripted source is installed, so the game reads SDL's queue; otherwise
  // each frame reads `input`.
  setInputSource(sdlEvents ? nullptr : &input);
  try {
    startedOk = startUp();
    if (startedOk) {
      // Only a GL window has pacing to turn off; the cast yields null for any other window.
      if (auto* gl = dynamic_cast<RenderWindowGL*>(game.window)) gl->setFramePacing(false);
      if (options.finishLoading) finishLoading();
    }
  } catch (const std::exception& e) {
    // As the program's entry does: release what was made, keep the message for the test.
    error = e.what();
    // A failed start-up is shut down here, so the destructor must not shut it down again.
    shutDown();
    startedOk = false;
  }
}

GameDriver::~GameDriver() {
  if (startedOk) shutDown();
  setInputSource(nullptr);
  setProgramFolderForTesting(nullptr);
  // The game context is global, so the next driver starts from defaults.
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
  // Zero both when loading was already done and when no loading frame was needed.
  if (game.loading.done) return 0;
  clock.advance(1000);
  // The frame that shows the logo's first phase is not counted among the loading frames.
  if (game.loading.logoPhase == 0) frame();
  int loadingFrames = 0;
  // Capped at 100, so a return of 100 may mean loading never finished.
  while (!game.loading.done && loadingFrames < 100) {
    frame();
    ++loadingFrames;
  }
  return loadingFrames;
}

void GameDriver::pointAt(int x, int y) {
  input.x = pointerX = x;
  input.y = pointerY = y;
  // The position is kept for pushEvent, because every event carries the pointer's place.
  if (sdlEvents) pushEvent(SDL_MOUSEMOTION, Key::None, false);
}

void GameDriver::button(bool down) {
  input.button = down;
  if (sdlEvents) pushEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, Key::None, down);
}

void GameDriver::key(KeyId id, bool down) {
  input.keys[id] = down;
  if (sdlEvents) pushEvent(down ? SDL_KEYDOWN : SDL_KEYUP, id, down);
}

void GameDriver::pushEvent(unsigned type, KeyId key, bool down) {
  SDL_Window* window =
      game.window != nullptr ? static_cast<SDL_Window*>(game.window->getWindowHandle()) : nullptr;
  SDL_Event event{};
  event.type = type;
  // Window id 0 when there is no window.
  const Uint32 windowId = window != nullptr ? SDL_GetWindowID(window) : 0;
  const Uint8 state = down ? SDL_PRESSED : SDL_RELEASED;
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = windowId;
    event.motion.x = pointerX;
    event.motion.y = pointerY;
  } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
    const auto code = static_cast<SDL_Scancode>(platformCodeForKey(key));
    event.key.windowID = windowId;
    event.key.state = state;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  } else {
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = state;
    event.button.clicks = 1;
    event.button.x = pointerX;
    event.button.y = pointerY;
  }
  SDL_PushEvent(&event);
}

void GameDriver::clickAt(int x, int y) {
  pointAt(x, y);
  button(true);
  frame();
  button(false);
  frame();
}

void GameDriver::tap(KeyId key) {
  this->key(key, true);
  frame();
  this->key(key, false);
  frame();
}

void GameDriver::typeLetters(const char* letters) {
  // Each letter maps by its offset from 'A': "CB" taps Key::A + 2, then Key::A + 1.
  for (const char* letter = letters; *letter != '\0'; ++letter) tap(Key::A + (*letter - 'A'));
}
