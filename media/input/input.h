#pragma once

#include "media/input/key_id.h"

// Polled keyboard and mouse state. Nothing is queued: every call reads the state of now.
// Mouse positions are in game pixels of the 1024 x 768 screen, also when the full screen is
// scaled and letterboxed.

// Where the state comes from: SDL by default; tests install a scripted source that sets the
// pointer, the left button and the keys for each frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool keyDown(KeyId id) = 0;
  virtual int pointerX() = 0;
  virtual int pointerY() = 0;
  virtual bool leftButtonDown() = 0;
  // Lets the state move on inside a busy wait (SDL: pump the event queue).
  virtual void pump() = 0;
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
bool isKeyDown(KeyId id);
void waitKeyRelease(KeyId id);
int getMouseX();
int getMouseY();
bool isMouseButtonDown();
void showCursor();
void hideCursor();

// The built-in 16 x 16 arrow of the software cursor (hot spot top-left): 256 pixels of four
// bytes R, G, B, A, rows from the top.
const unsigned char* softwareCursorPixels();
