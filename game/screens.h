#pragma once

// The drawing and input handlers of each screen state. A state without a handler draws or does
// nothing; screens register theirs in screens.cpp as they are built. For the high-score state
// the input handler is the upload question's, which the dispatch calls after the first click.
using ScreenDraw = void (*)();
using ScreenInput = void (*)(int x, int y);

struct ScreenHandlers {
  ScreenDraw draw = nullptr;
  ScreenInput input = nullptr;
};

const ScreenHandlers& screenHandlers(int state);

// The button test every screen uses: the left button is down and no handler has consumed
// this press yet.
bool isPressed();
