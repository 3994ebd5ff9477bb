#pragma once

#include "game/screen_state.h"

// The handlers of each screen state. Every frame after loading the loop fills the background and
// runs, for the current state, update, draw, advance and overlay in this order; the input
// dispatch then runs the input handler of the state current at that point (advance may have
// changed it).
//
// - update: before the drawing, the changes this frame's picture already shows. It never
//   changes the screen state.
// - draw: draws the screen from the game's state and changes nothing.
// - advance: after the drawing, the steps that move an animation on from the frame just drawn
//   (the shrinking blocks, the falling panel), the checks that follow them, and the switches
//   to the next screen.
// - overlay: panels drawn over the screen after its advance, so that one opened by the step
//   (the level-end panel) shows on the same frame.
// - input: the pointer and the keys, with the pointer position.
//
// A state without a handler simply skips that part.
using ScreenStep = void (*)();
using ScreenDraw = void (*)();
using ScreenInput = void (*)(int x, int y);
struct FocusList;
// The controls of the screen and its open overlays, in reading order, for the keyboard focus.
using ScreenFocus = FocusList (*)();

struct ScreenHandlers {
  ScreenStep update = nullptr;
  ScreenDraw draw = nullptr;
  ScreenStep advance = nullptr;
  ScreenDraw overlay = nullptr;
  ScreenInput input = nullptr;
  ScreenFocus focus = nullptr;
};

// The handlers of `state`; none (all null) for a value outside the enum.
const ScreenHandlers& screenHandlers(ScreenState state);

// The button test every screen uses: the left button is down and no handler has consumed
// this press yet.
bool isPressed();
