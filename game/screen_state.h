#pragma once

#include <cstdint>

// The screens of the game; the current one is GameContext::screenState.
enum ScreenState : int32_t {
  IntroPanel = 0,
  IntroLogo = 1,
  IntroButtons = 2,
  TitleMenu = 3,
  TitleZoomOut = 4,
  ModeSlideIn = 5,
  ModeSelect = 6,
  NewGame = 7,
  Playing = 8,
  HighScores = 9,
  OnlineScores = 10,
  ExitScreen = 11,
};
constexpr int kScreenStateCount = 12;
