#pragma once

#include <cstdint>

// The game's assets and the staged loader that brings them in one step per frame.

// Loads the logo and loading pictures from the package (the end of start-up).
void loadStartupPictures();

// One frame of the loading screen: the logo for a little over a second, then the loading
// picture with its growing bar, loading one asset a frame until loading.done.
void drawLoadingScreen();

// Performs the loading step numbered loading.step and advances it; the first call does two steps.
void runStagedLoader();

// The last loading step; loading.step stays one past it once loading is complete.
constexpr int32_t kLastLoadStep = 22;

// The package entry of the exit screen's splash picture.
constexpr const char* kSplashEntry = "txsplash.tga";

// The exit screen's full-screen splash picture, read from the package the first time the exit
// screen draws rather than while loading: most runs never show it, and it is the largest
// picture after the sprite sheet. Does nothing once loaded.
void loadSplashPictureOnce();

// Sets every effect to soundVolume and the music to musicVolume.
void applyVolumes();

class Sound;
// A stream of the package entry `name`, not yet playing. A missing entry raises the package's
// error.
Sound* loadMusicFromPackage(const char* name);

// Starts the title music, looped (once, on the frame loading ends).
void startTitleMusic();

// The logo and the loading picture are drawn only while loading: the logo is released by the
// first frame that shows the loading picture instead, the loading picture once the last loading
// frame is on screen. Does nothing before then or a second time.
void releaseLoadingPictures();

// Releases every asset, ending with the window. Safe on a partly loaded game.
void releaseAssets();
