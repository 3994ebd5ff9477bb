/*
 * Runs the mode-select screen. updateModeSelect stores the panel under the pointer in
 * game.modeSelect.hoveredPanel, and drawModeSelect lights that panel after drawing its fixed
 * pictures and the daily switch. modeSelectInput splits the pointer by the panels' vertical band.
 * Inside the band it tests the three panel buttons; outside it tests the daily switch, which flips
 * game.daily.on, and the back bar. A pressed panel starts a game in mode 1 to 3 and moves to the
 * new-game state.
 */
#include "game/screens/mode_select.h"

#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/daily_challenge.h"
#include "game/game_context.h"
#include "game/screens.h"
#include "game/ui/button.h"
#include "game/ui/dialog.h"
#include "game/ui/key_latch.h"
#include "game/ui/music_track.h"
#include "game/ui/sprite_blit.h"
#include "media/input/input.h"
#include "media/text/truetype_text.h"
#include "puzzle/daily_seeds.h"
#include "puzzle/level_rules.h"

namespace {

// highlightX is the x of the highlight drawn at y 525 while this panel is hovered.
struct ModePanel {
  Button button;
  int highlightX;
};

// The panels share one band of rows; the highlight and the sparkles sit under each.
constexpr ModePanel kPanels[3] = {
    {{{70, 290, 258, 600}, 55, 520}, 60},
    {{{295, 290, 610, 600}, 346, 520}, 351},
    {{{655, 290, 935, 600}, 690, 520}, 695},
};
// The panels' shared top and bottom rows. Both the hover test and the input test this band before
// looking at any panel.
constexpr int kPanelTop = 290;
constexpr int kPanelBottom = 600;
constexpr ScreenArea kBackBar{50, 640, 960, 750};

// The daily challenge's switch sits in the free space between the heading and the picture at
// the top right, above the panels' frame; while it is on, a calendar badge stands beside each
// panel's caption.
constexpr int kDailyX = 604;
constexpr int kDailyY = 24;
// The area is the off picture's size measured from the corner, inclusive, so its right column is
// kDailyX + width - 1. The point after the area is 12 left of and 100 below that corner.
constexpr Button kDailySwitch{{kDailyX, kDailyY, kDailyX + sheet::kDailySwitchOff.width() - 1,
                               kDailyY + sheet::kDailySwitchOff.height() - 1},
                              kDailyX - 12,
                              kDailyY + 100};
constexpr int kDailyBadgeX[3] = {222, 513, 857};
constexpr int kDailyBadgeY = 542;

struct Placed {
  sheet::SpriteRect rect;
  int x, y;
};

// The screen's pictures in drawing order.
constexpr Placed kPictures[] = {
    {sheet::kTitleLogo, 25, 25},          {sheet::kStripTop, 20, 225},
    {sheet::kStripMiddle, 20, 280},       {sheet::kStripMiddle, 20, 335},
    {sheet::kStripMiddle, 20, 390},       {sheet::kStripMiddle, 20, 445},
    {sheet::kStripMiddle, 20, 500},       {sheet::kStripShort, 20, 555},
    {sheet::kStripBottom, 20, 579},       {sheet::kModePanels[0], 70, 326},
    {sheet::kModePanels[1], 300, 328},    {sheet::kModePanels[2], 655, 327},
    {sheet::kModeTitles[0], 40, 266},     {sheet::kModeTitles[1], 320, 266},
    {sheet::kModeTitles[2], 660, 256},    {sheet::kModeCaptionPlay, 110, 545},
    {sheet::kModeCaptionPlay, 401, 545},  {sheet::kModeCaptionPlay, 745, 545},
    {sheet::kModeSelectPicture, 700, 50}, {sheet::kBackBar, 60, 634},
};

// mode is 1-based: panel k passes k + 1.
void startGameInMode(int mode) {
  game.screenState = NewGame;
  startNewGame(game.puzzle, mode);
  dealNewGameSeeds();
  switchMusicTrack("theme2.ogg");
}

void drawDailySwitch() {
  const bool on = game.daily.on;
  blitSprite(on ? sheet::kDailySwitchOn : sheet::kDailySwitchOff, kDailyX, kDailyY);
  const sheet::SpriteRect& band = sheet::kDailyDateBand;
  // The date line is drawn only once its font is loaded. It is centred across the band's columns,
  // shifted by kDailyX.
  if (game.fontBlue10 != nullptr) {
    const std::string date = formatDayDate(dailyChallengeDate());
    game.fontBlue10->drawStringCentered(date.c_str(), kDailyX + band.x1, kDailyX + band.x2,
                                        kDailyY + band.y1 + 7, 0);
  }
  if (on) {
    for (int x : kDailyBadgeX) blitSprite(sheet::kDailyBadge, x, kDailyBadgeY);
  }
}

}  // namespace

FocusList modeSelectFocus() {
  static const FocusItem kItems[] = {focusOn(kDailySwitch), focusOn(kPanels[0].button),
                                     focusOn(kPanels[1].button), focusOn(kPanels[2].button),
                                     framedFocus(kBackBar)};
  return focusList(kItems);
}

void updateModeSelect() {
  // The panel under the pointer is lit unless this frame presses it.
  game.modeSelect.hoveredPanel = -1;
  const int x = getMouseX();
  const int y = getMouseY();
  if (y < kPanelTop || y > kPanelBottom || isPressed()) return;
  for (int k = 0; k < 3; ++k) {
    if (kPanels[k].button.area.contains(x, y)) {
      game.modeSelect.hoveredPanel = k;
      return;
    }
  }
}

void drawModeSelect() {
  for (const Placed& p : kPictures) blitSprite(p.rect, p.x, p.y);
  drawDailySwitch();
  const int k = game.modeSelect.hoveredPanel;
  if (k >= 0) blitSprite(sheet::kPanelHighlight, kPanels[k].highlightX, 525);
}

void modeSelectInput(int x, int y) {
  // Escape goes back to the title, as the back bar does.
  if (takeKeyPress(Key::Escape)) {
    // With the logo already at full size, the title shows it for one frame and then goes on to the
    // buttons.
    game.screenState = IntroLogo;
    game.titlePage = 0;
    return;
  }
  if (y >= kPanelTop && y <= kPanelBottom) {
    for (int k = 0; k < 3; ++k) {
      switch (updateButton(kPanels[k].button, x, y)) {
        case ButtonEvent::Pressed:
          startGameInMode(k + 1);
          return;
        case ButtonEvent::Hovered:
          return;
        case ButtonEvent::Away:
          break;
      }
    }
    // Reached only when all three panels report Away.
    leaveButtons();
  } else if (kDailySwitch.area.contains(x, y)) {
    if (updateButton(kDailySwitch, x, y) == ButtonEvent::Pressed) {
      game.daily.on = !game.daily.on;
      playClickSound();
    }
  } else if (kBackBar.contains(x, y)) {
    // The back bar has no Button, so it sets clickLatch itself to mark this press as used.
    if (isPressedOn(kBackBar, x, y)) {
      game.screenState = IntroLogo;
      game.titlePage = 0;
      game.clickLatch = true;
    }
  } else {
    leaveButtons();
  }
}
