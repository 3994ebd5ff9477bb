#pragma once

#include <SDL.h>

// Whether a window manager looks after the window's display. Without one (a bare X server, such
// as a virtual display for tests) no other application can come to the front, and the input
// focus follows the pointer around. Assumed present where it cannot be told.
bool hasWindowManager(SDL_Window* window);
