#pragma once

// Buttons of the screens: a hit area with bounds inclusive, and where the hover sparkles go
// while the pointer rests on it.

struct ScreenArea {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// How a press on a button is taken. The usual button acts once per press (it needs the click
// latch clear, then takes it) and hides the sparkles; a few buttons of the game differ.
struct PressRule {
  bool needsLatchClear = true;  // false: acts on every frame the button is down (title column)
  bool takesLatch = true;       // false: leaves the latch clear (options tab, title Quit)
  bool hidesSparkles = true;    // false: the sparkles stay as they were
};

struct Button {
  ScreenArea area;
  int anchorX = 0;  // where the sparkles are anchored while it is hovered
  int anchorY = 0;
  PressRule rule = {};
};

enum class ButtonEvent {
  Away,     // the pointer is elsewhere; nothing was changed
  Hovered,  // the pointer rests on it: the sparkles were anchored there and shown
  Pressed,  // it was pressed: the latch and the sparkles were handled by its rule
};

// Tests the pointer at (x, y) against the button and applies the hover or the press.
ButtonEvent updateButton(const Button& button, int x, int y);

// True when the left button is down on the area and no handler has consumed this press yet.
// Takes nothing: the caller decides what the press does.
bool isPressedOn(const ScreenArea& area, int x, int y);

// Shows the sparkles anchored at (x, y), or hides them.
void showSparklesAt(int x, int y);
void hideSparkles();

// The pointer is on none of a screen's buttons: the sparkles are hidden, and the next hover
// starts them afresh.
void leaveButtons();
