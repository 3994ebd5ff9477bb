#include "game/screens.h"

#include "game/game_context.h"
#include "game/screens/confirm_dialog.h"
#include "game/screens/exit_screen.h"
#include "game/screens/high_scores.h"
#include "game/screens/intro.h"
#include "game/screens/mode_select.h"
#include "game/screens/online_scores.h"
#include "game/screens/play_screen.h"
#include "game/screens/title_menu.h"
#include "media/input/input.h"

namespace {

ScreenHandlers makeTable(int state) {
  switch (state) {
    case IntroPanel:
      return {drawIntroPanel, nullptr};
    case IntroLogo:
      return {drawIntroLogo, nullptr};
    case IntroButtons:
      return {drawIntroButtons, nullptr};
    case TitleMenu:
      return {drawTitleMenu, titleMenuInput};
    case TitleZoomOut:
      return {drawTitleZoomOut, titleMenuInput};
    case ModeSlideIn:
      return {drawModeSlideIn, titleMenuInput};
    case ModeSelect:
      return {drawModeSelect, modeSelectInput};
    case Playing:
      return {drawPlayScreen, playInput};
    case HighScores:
      return {drawHighScores, confirmDialogInput};
    case ExitScreen:
      return {drawExitScreen, exitScreenInput};
    case OnlineScores:
      return {drawOnlineScores, onlineScoresInput};
    default:
      return {};
  }
}

}  // namespace

const ScreenHandlers& screenHandlers(int state) {
  static ScreenHandlers table[kScreenStateCount];
  static bool made = false;
  if (!made) {
    for (int s = 0; s < kScreenStateCount; ++s) table[s] = makeTable(s);
    made = true;
  }
  static const ScreenHandlers none;
  return state >= 0 && state < kScreenStateCount ? table[state] : none;
}

bool isPressed() {
  return isMouseButtonDown() && !game.clickLatch;
}
