#pragma once

// The game's assets and the staged loader that brings them in one step per frame.

// Loads the logo and loading pictures from the package (the end of start-up).
void loadStartupPictures();

// One frame of the loading screen: the logo, then the loading picture with its growing bar,
// loading one asset a frame until loadingDone.
void runLoadingScreen();

// Starts the title music, looped (once, on the frame loading ends).
void startTitleMusic();

// Releases every asset, ending with the window.
void releaseAssets();
