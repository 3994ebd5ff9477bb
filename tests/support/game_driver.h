#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media/input/input.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temp_folder.h"

// The game data the build generates (the folder the game finds as "data" beside it).
std::string builtDataFolder();

struct GameDriverOptions {
  uint32_t frameMs = 16;
  // Run the logo and the loading frames in the constructor, so that the test starts on the
  // first frame after loading. Off: the test sees the program's very first frame.
  bool finishLoading = true;
  // What the program folder's "data" links to.
  std::string dataFolder = builtDataFolder();
  // Files written into the program folder before start-up, by name: the bytes an earlier run
  // left there ("HS.raw", "player.raw"), so that a test can start the game again.
  std::map<std::string, std::string> programFiles = {};
  // Input through SDL's event queue, as a player's reaches the game: pointAt, button and key
  // push events (SDL_PushEvent) that the window takes and the frame samples. Off: the scripted
  // source sets the state each frame reads.
  bool sdlEvents = false;
};

// Runs the real game, headless under a virtual display, one frame at a time: start-up as the
// program does it (with its program folder in a temporary folder whose "data" is the built game
// data), scripted pointer, button and keys (or events pushed into SDL's queue), and a manual clock
// that moves a fixed step each frame. Shutdown on destruction.
class GameDriver {
 public:
  explicit GameDriver(uint32_t frameMs = 16);
  explicit GameDriver(const GameDriverOptions& options);
  // Started with these command-line options (without the program name).
  GameDriver(const GameDriverOptions& options, const std::vector<std::string>& arguments);
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  bool started() const { return startedOk; }
  // The message of an exception that ended start-up or the loading frames, if one did.
  const std::string& startError() const { return error; }

  // Advances the clock by the frame step and runs one frame.
  void frame();
  void frames(int count);
  // Ends the logo at once (the clock jumps a second) and runs the loading frames; returns how
  // many loading frames it took.
  int finishLoading();
  // Moves the pointer; presses or lets go of the left button; holds or lets go of a key. With
  // SDL events each call queues one event (positions in game pixels, which the full-screen
  // window on the 1024 x 768 virtual display shows one to one), and any number of them may
  // come between two frames.
  void pointAt(int x, int y);
  void button(bool down);
  void key(KeyId id, bool down);
  // One frame with the button down at (x, y), then one with it up.
  void clickAt(int x, int y);
  // One frame with `key` down, then one with it up.
  void tap(KeyId key);
  // Each capital letter of `letters` tapped in turn, as a player types a name.
  void typeLetters(const char* letters);

  ScriptedInput input;
  ManualClock clock;
  TempFolder folder;
  uint32_t frameStep;

 private:
  void pushEvent(unsigned type, KeyId key, bool down);

  bool sdlEvents = false;
  int pointerX = 0, pointerY = 0;
  bool startedOk = false;
  std::string error;
};
