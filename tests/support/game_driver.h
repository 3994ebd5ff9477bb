#pragma once

#include <cstdint>

#include "media/input/input.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temp_folder.h"

// Runs the real game, headless under a virtual display, one frame at a time: start-up as the
// program does it (with its program folder in a temporary folder), scripted pointer, button and
// keys, and a manual clock that moves a fixed step each frame. Shutdown on destruction.
class GameDriver {
 public:
  explicit GameDriver(uint32_t frameMs = 16);
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  bool started() const { return startedOk; }

  // Advances the clock by the frame step and runs one frame.
  void frame();
  void frames(int count);
  // Moves the pointer; presses or lets go of the left button; holds or lets go of a key.
  void pointAt(int x, int y);
  void button(bool down);
  void key(KeyId id, bool down);
  // One frame with the button down at (x, y), then one with it up.
  void clickAt(int x, int y);

  ScriptedInput input;
  ManualClock clock;
  TempFolder folder;
  uint32_t frameStep;

 private:
  bool startedOk = false;
};
