#pragma once

// The exit screen: the splash picture with its Exit and web-page buttons.
void drawExitScreen();
void handleExitScreenInput(int x, int y);

// The two buttons under the online score list: back to mode select, and its web page.
void handleOnlineScoresButtons(int x, int y);
