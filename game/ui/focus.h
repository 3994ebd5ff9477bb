#pragma once

#include <cstdint>

#include "game/ui/button.h"

// The keyboard focus: each screen and overlay lists its controls in reading order. The focused
// control is pressed through the pointer's own path, so a key press there acts exactly as a
// click on it would, and a control with hover sparkles shows the focus with them.
struct FocusItem {
  ScreenArea area;
  bool sparkles = true;  // false: the focus is a frame around the area in the highlight colour
  int volumeBar = 0;     // 1 the sound bar, 2 the music bar: Left and Right step its level
  ScreenArea mute = {};  // the bar's speaker icon, which sets the level to 0
  // A grid of equal cells over the area (the board): the focus is on one cell, `*cell` (row by
  // row from the top-left; below 0 before any, which starts at the bottom-left cell).
  int columns = 0;
  int rows = 0;
  int32_t* cell = nullptr;
};

struct FocusList {
  const FocusItem* items = nullptr;
  int count = 0;
};

template <int N>
constexpr FocusList focusList(const FocusItem (&items)[N]) {
  return {items, N};
}

constexpr FocusItem focusOn(const Button& button) {
  return {button.area, true};
}
constexpr FocusItem framedFocus(const ScreenArea& area) {
  return {area, false};
}
// The cells of a grid, each framed when focused. While a list holds a grid, the arrows move over
// its cells (stopping at its edges) and Tab moves between the controls.
inline FocusItem gridFocus(const ScreenArea& area, int columns, int rows, int32_t* cell) {
  return {area, false, 0, {}, columns, rows, cell};
}

// Runs the screen's input handler for this frame: through the focus while it is shown (the
// navigation keys move it, Enter or Space press it), otherwise with the pointer at (x, y).
// `newView`: the screen or an overlay changed, and the focus starts again at the first control.
void runInputWithFocus(void (*input)(int x, int y), FocusList list, bool newView);
