#include "game/screens/title_menu.h"

#include <string>

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/screens/intro.h"
#include "game/screens/options_panel.h"
#include "game/ui/button.h"
#include "game/ui/key_latch.h"
#include "game/ui/sprite_blit.h"
#include "game/ui/sprite_text.h"
#include "game/web_pages.h"
#include "media/input/input.h"
#include "media/sound/sound.h"
#include "media/text/truetype_text.h"
#include "media/window/clock.h"

namespace {

enum TitlePage {
  kMainPage = 0,
  kPlayPage = 1,
  kHighScorePage = 2,
  kHowToPlayPage = 3,
  kOptionsPage = 4,
  kCreditsPage = 5,
  kQuitPage = 6,
};

struct Spot {
  int x, y;
};

// Where each label sits on its button: the labels differ in width and in where their lettering
// lies within their rectangle.
constexpr Spot kLabelSpots[6] = {{140, 293}, {127, 353}, {125, 413},
                                 {160, 471}, {160, 533}, {180, 593}};

// The column's buttons act on every frame the mouse button is down over them, latch or not, so
// a press dragged down the column opens each page on the way. Quit leaves the latch clear.
constexpr Button columnButton(int k) {
  return {{122, 282 + 60 * k, 324, 325 + 60 * k},
          110,
          270 + 60 * k,
          {.needsLatchClear = false, .takesLatch = k != 5, .hidesSparkles = true}};
}
constexpr Button kColumn[6] = {columnButton(0), columnButton(1), columnButton(2),
                               columnButton(3), columnButton(4), columnButton(5)};
constexpr int kColumnLeft = 122;
constexpr int kColumnRight = 324;

constexpr ScreenArea kHomePageLink{434, 640, 630, 661};
constexpr ScreenArea kPreviousModeArrow{379, 566, 497, 632};
constexpr ScreenArea kNextModeArrow{750, 566, 874, 632};

constexpr Spot kModeCaptionSpots[3] = {{543, 560}, {540, 560}, {530, 555}};

// How long each picture of the How To Play animation stays, in milliseconds.
constexpr uint32_t kHelpFrameMs[4] = {1000, 600, 600, 1400};

void drawFooter() {
  // Centred on the panel, the words after "Visit " come to lie over the underline that marks
  // the link; the link's pressable area is a pixel larger than the underline each way. Its colour
  // is given in whole steps of 255, the bytes it is stored as, which the renderer's drawing paths
  // all keep (a colour between two steps is rounded on some and cut on others).
  game.fontBlue16->drawStringCentered("Visit Tessellix on the web", 103, 914, 634, 0);
  fillRect(435, 658, 629, 660, 46 / 255.0f, 120 / 255.0f, 201 / 255.0f, 1.0f);
  game.fontBlue16->drawStringRight("Ver. 1.0", 908, 111, 0);
}

void drawHighScorePage() {
  const int mode = game.title.highScoreMode;
  for (int i = 0; i < 10; ++i) {
    const HighScoreEntry& entry = game.highScores.entries[mode - 1][i];
    const int y = 310 + 25 * i;
    game.fontBlue16->drawString(std::string(highScoreName(entry)).c_str(), 375, y, 0);
    game.fontBlue16->drawString(formatThousands(static_cast<uint32_t>(entry.level)).c_str(), 650, y,
                                0);
    game.fontBlue16->drawStringRight(formatThousands(entry.score).c_str(), 870, y, 0);
  }
  if (mode < 3) blitSprite(sheet::kArrowNext, 755, 565);
  if (mode > 1) blitSprite(sheet::kArrowPrevious, 380, 565);
  blitSprite(sheet::kCaptionFrameLeft, 545, 575);
  blitSprite(sheet::kCaptionFrameRight, 645, 575);
  const Spot& caption = kModeCaptionSpots[mode - 1];
  blitSprite(sheet::kModeCaptions[mode - 1], caption.x, caption.y);
}

// The animation moves on once the current picture has been shown for longer than its time.
void advanceHelpAnimation() {
  game.frameNow = getMilliseconds();
  if (game.frameNow - game.title.helpFrameTime > kHelpFrameMs[game.title.helpFrame - 1]) {
    game.title.helpFrame = game.title.helpFrame % 4 + 1;
    game.title.helpFrameTime = getMilliseconds();
  }
}

void drawHowToPlayPage() {
  blitSprite(sheet::kHelpFrames[game.title.helpFrame - 1], 370, 325);
  game.fontNavy24->drawStringCentered("How To Play!", 512, 900, 300, 0);
  game.fontBlue10->drawParagraph(
      "Click on a single group of 2 or more blocks of the same color to select them.", 522, 900,
      350, 0, 0);
  game.fontBlue10->drawParagraph("Click on that same group a second time to remove them.", 522, 900,
                                 400, 0, 0);
  game.fontBlue16->drawString("OBJECTIVE", 370, 475, 0);
  game.fontBlue10->drawParagraph(
      "Your goal is to remove all the blocks from the board. The amount of blocks allowed to "
      "remain is based on the number of different blocks on that level. For example, level one "
      "contains red, blue and green blocks, so if more than 3 remain, the game ends.",
      370, 900, 510, 0, 0);
}

void drawCreditsPage() {
  game.fontNavy24->drawStringCentered("Coding, Graphics, & Design", 323, 914, 305, 0);
  game.fontBlue24->drawStringCentered("Mara Lindqvist", 323, 914, 343, 0);
  game.fontNavy24->drawStringCentered("Online Scoring System", 323, 914, 395, 0);
  game.fontBlue24->drawStringCentered("Teodor Vasko", 323, 914, 433, 0);
  game.fontNavy24->drawStringCentered("Beta Testers", 323, 914, 485, 0);
  game.fontBlue10->drawParagraph(
      "Ines Achterberg, Rafe Okoro, Lotte Brennan, Samir Haddad, Yuki Morrow, Pell Danvers, "
      "Greta Szalai, Owen Marchetti, Nadia Ferreira, Jonas Elm, Priya Castellan, Bram Holloway",
      343, 894, 523, 2, 0);
}

void drawOpenPage() {
  switch (game.titlePage) {
    case kPlayPage:
      // The zoom-out begins on this very frame, over the menu just drawn.
      drawTitleZoomOut();
      break;
    case kHighScorePage:
      drawHighScorePage();
      break;
    case kHowToPlayPage:
      drawHowToPlayPage();
      break;
    case kCreditsPage:
      drawCreditsPage();
      break;
    default:
      break;
  }
  // The options panel covers everything else of the screen while it is open.
  if (game.optionsOpen) drawOptionsPanel();
}

void openPage(int page) {
  game.titlePage = page;
  game.intro.panelZoom = 1.0f;
  if (page == kHowToPlayPage) game.title.helpFrameTime = getMilliseconds();
  if (page == kOptionsPage) game.optionsOpen = true;
}

void columnInput(int x, int y) {
  bool onButton = false;
  for (int k = 0; k < 6 && !onButton; ++k) {
    switch (updateButton(kColumn[k], x, y)) {
      case ButtonEvent::Pressed:
        openPage(k + 1);
        onButton = true;
        break;
      case ButtonEvent::Hovered:
        onButton = true;
        break;
      case ButtonEvent::Away:
        break;
    }
  }
  if (!onButton) {
    leaveButtons();
  }
  if (game.titlePage != game.title.lastPage) {
    game.bloopSound->playSample();
    game.title.lastPage = game.titlePage;
  }
}

// The arrows of the high-score page: only the one drawn acts, once per press. Returns whether
// the pointer is on one that can act.
bool modeArrowInput(int x, int y) {
  if (game.titlePage != kHighScorePage || game.clickLatch) return false;
  int step = 0;
  if (kPreviousModeArrow.contains(x, y) && game.title.highScoreMode > 1) {
    step = -1;
  } else if (kNextModeArrow.contains(x, y) && game.title.highScoreMode < 3) {
    step = 1;
  } else {
    return false;
  }
  if (isMouseButtonDown()) {
    game.smallBloopSound->playSample();
    game.title.highScoreMode += step;
    game.clickLatch = true;
  }
  return true;
}

}  // namespace

FocusList titleMenuFocus() {
  if (game.screenState != TitleMenu) return {};
  if (game.optionsOpen) return optionsPanelFocus();
  static const FocusItem kMain[] = {
      focusOn(kColumn[0]), focusOn(kColumn[1]), focusOn(kColumn[2]),       focusOn(kColumn[3]),
      focusOn(kColumn[4]), focusOn(kColumn[5]), framedFocus(kHomePageLink)};
  static const FocusItem kHighScores[] = {kMain[0],
                                          kMain[1],
                                          kMain[2],
                                          kMain[3],
                                          kMain[4],
                                          kMain[5],
                                          kMain[6],
                                          framedFocus(kPreviousModeArrow),
                                          framedFocus(kNextModeArrow)};
  return game.titlePage == kHighScorePage ? focusList(kHighScores) : focusList(kMain);
}

void drawTitleButton(int k, bool open) {
  blitSprite(open ? sheet::kButtonOpen : sheet::kButton, 120, 280 + 60 * k);
  blitSprite(sheet::kTitleLabels[k], kLabelSpots[k].x, kLabelSpots[k].y);
}

void updateTitleMenu() {
  // The How To Play animation starts from its first picture whenever another page is open.
  if (game.titlePage == kHowToPlayPage) {
    advanceHelpAnimation();
  } else if (game.titlePage != kMainPage && game.titlePage != kQuitPage) {
    game.title.helpFrame = 1;
  }
}

void drawTitleMenu() {
  drawScrollingBackground();
  blitSprite(sheet::kMenuPanel, 104, 104);
  blitSprite(sheet::kTitleLogo, 220, 130);
  if (game.titlePage == kMainPage) blitSprite(sheet::kMainPagePicture, 385, 274);
  for (int k = 0; k < 6; ++k) drawTitleButton(k, game.titlePage == k + 1);
  drawFooter();
  drawOpenPage();
}

void advanceTitleMenu() {
  if (game.titlePage == kPlayPage) {
    advanceTitleZoomOut();
    game.screenState = TitleZoomOut;
  } else if (game.titlePage == kQuitPage) {
    game.screenState = ExitScreen;
  }
}

void titleMenuInput(int x, int y) {
  if (game.optionsOpen) {
    optionsPanelInput(x, y);
    return;
  }
  // Escape closes an open page (High Scores, How To Play, Credits); the main page ignores it.
  if (game.screenState == TitleMenu && takeKeyPress(Key::Escape) && game.titlePage != kMainPage &&
      game.titlePage != kPlayPage && game.titlePage != kQuitPage) {
    game.titlePage = kMainPage;
    game.title.lastPage = kMainPage;  // closed quietly, without the column's bloop
    game.intro.panelZoom = 1.0f;
  }
  if (x >= kColumnLeft && x <= kColumnRight) {
    columnInput(x, y);
  } else if (kHomePageLink.contains(x, y) && !game.clickLatch) {
    if (isMouseButtonDown()) {
      game.clickLatch = true;
      openWebPage(kHomePage);
    }
  } else if (!modeArrowInput(x, y)) {
    leaveButtons();
  }
  if (!isMouseButtonDown()) game.clickLatch = false;
}
