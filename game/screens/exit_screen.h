#pragma once

// The exit screen: the splash picture with its Exit and web-page buttons.
void drawExitScreen();
void exitScreenInput(int x, int y);
