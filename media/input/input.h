#pragma once

#include "media/input/key_id.h"

// Keyboard and mouse state, sampled once a frame: the keys, the left button and the pointer
// read the same through the whole frame, from the sample the frame loop takes at its start
// (sampleInput). A key or button that went down and up again between two samples reads as down
// in one sample; further presses in that interval show in the samples after it, one at a time.
// Mouse positions are in game pixels of the 1024 x 768 screen, also when the full screen is
// scaled and letterboxed.

// Where the state comes from: SDL's events by default; tests install a scripted source that
// sets the pointer, the left button and the keys for each frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool keyDown(KeyId id) = 0;
  virtual int pointerX() = 0;
  virtual int pointerY() = 0;
  virtual bool leftButtonDown() = 0;
  // Lets the state move on inside a busy wait (SDL: take the queued events).
  virtual void pump() = 0;
  // Takes the frame's sample. A source without samples reads the state of now throughout.
  virtual void takeSample() {}
  // The key is held at this moment, past the sample (for busy waits).
  virtual bool keyDownNow(KeyId id) { return keyDown(id); }
  // The key's presses not sampled yet are dropped and it reads as it is now.
  virtual void settleKey(KeyId) {}
};

// A source a test drives by hand. pump() lets go of every key and the button, as a player
// would while the game waits for a release.
class ScriptedInput : public InputSource {
 public:
  int x = 0;
  int y = 0;
  bool button = false;
  bool keys[Key::Count] = {};

  bool keyDown(KeyId id) override { return id >= 0 && id < Key::Count && keys[id]; }
  int pointerX() override { return x; }
  int pointerY() override { return y; }
  bool leftButtonDown() override { return button; }
  void pump() override;
};

// Installs the source the functions below read (nullptr: back to SDL). Not owned.
void setInputSource(InputSource* source);

// The window's mapping of window pixels to game pixels: game = (window - offset) / scale.
void setPointerMapping(float offsetX, float offsetY, float scale);

void initInput();
// Takes the sample the frame reads, once at the start of every frame.
void sampleInput();
bool isKeyDown(KeyId id);
// Waits until the key is let go (read as it is, not from the sample); the key then reads as up
// and presses of it made meanwhile are dropped, so a held chord acts once.
void waitKeyRelease(KeyId id);
// Stands in for the pointer until cleared: the pointer reads (x, y) and the left button `down`.
// The keyboard focus presses a control through it exactly as the pointer would.
void overridePointer(int x, int y, bool down);
void clearPointerOverride();
int getMouseX();
int getMouseY();
bool isMouseButtonDown();
void showCursor();
void hideCursor();

// The built-in 16 x 16 arrow of the software cursor (hot spot top-left): 256 pixels of four
// bytes R, G, B, A, rows from the top.
const unsigned char* softwareCursorPixels();
