/*
 * Gives each screen state its set of frame handlers. makeTable chooses the handlers of one state.
 * screenHandlers fills a static table with them on its first call and afterwards only indexes it.
 * The new-game state has only an advance, which sets the game up and hands over to Playing.
 * isPressed is the shared click test, and its answer depends on the clickLatch flag that handlers
 * set once they act on a press.
 */
#include "game/screens.h"

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "game/screens/exit_screen.h"
#include "game/screens/high_scores.h"
#include "game/screens/intro.h"
#include "game/screens/mode_select.h"
#include "game/screens/online_scores.h"
#include "game/screens/play_screen.h"
#include "game/screens/title_menu.h"
#include "game/ui/focus.h"
#include "media/input/input.h"

namespace {

// The new-game state draws nothing: it sets the game up, and the next frame is play.
void advanceNewGame() {
  setUpNewGame();
  game.boardCursor = {};  // a new game's cursor starts on the bottom-left cell
  // Play's handlers are looked up from the next frame on; this frame draws nothing over the
  // background fill, because the new-game state has no draw.
  game.screenState = Playing;
}

// A state given five handlers gets a null focus, and a value not named here gets an all-null set.
ScreenHandlers makeTable(ScreenState state) {
  switch (state) {
    case IntroPanel:
      return {nullptr, drawIntroPanel, advanceIntroPanel, nullptr, nullptr};
    case IntroLogo:
      return {nullptr, drawIntroLogo, advanceIntroLogo, nullptr, nullptr};
    case IntroButtons:
      return {nullptr, drawIntroButtons, advanceIntroButtons, nullptr, nullptr};
    case TitleMenu:
      return {updateTitleMenu, drawTitleMenu,  advanceTitleMenu,
              nullptr,         titleMenuInput, titleMenuFocus};
    case TitleZoomOut:
      return {updateTitleZoomOut, drawTitleZoomOut, advanceTitleZoomOut, nullptr, titleMenuInput};
    case ModeSlideIn:
      return {nullptr, drawModeSlideIn, advanceModeSlideIn, nullptr, titleMenuInput};
    case ModeSelect:
      return {updateModeSelect, drawModeSelect, nullptr, nullptr, modeSelectInput, modeSelectFocus};
    case NewGame:
      return {nullptr, nullptr, advanceNewGame, nullptr, nullptr};
    case Playing:
      return {nullptr, drawPlayScreen, advancePlayScreen, drawPlayOverlays, playInput, playFocus};
    case HighScores:
      return {updateHighScores, drawHighScores, nullptr, nullptr, highScoresInput, highScoresFocus};
    case OnlineScores:
      return {nullptr, drawOnlineScores, nullptr, nullptr, onlineScoresInput, onlineScoresFocus};
    case ExitScreen:
      return {nullptr, drawExitScreen, nullptr, nullptr, exitScreenInput, exitScreenFocus};
    default:
      return {};
  }
}

}  // namespace

const ScreenHandlers& screenHandlers(ScreenState state) {
  static ScreenHandlers table[kScreenStateCount];
  static bool made = false;
  if (!made) {
    // The table's index is the state's value, so the states must run from 0 to kScreenStateCount -
    // 1.
    for (int s = 0; s < kScreenStateCount; ++s) table[s] = makeTable(static_cast<ScreenState>(s));
    made = true;
  }
  // The empty set is static because the result is returned by reference.
  static const ScreenHandlers none;
  return state >= 0 && state < kScreenStateCount ? table[state] : none;
}

bool isPressed() {
  return isMouseButtonDown() && !game.clickLatch;
}
