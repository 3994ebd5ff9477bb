#include "game/screens/intro.h"

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/saved_game.h"
#include "game/screens/title_menu.h"
#include "game/ui/button.h"
#include "game/ui/sprite_blit.h"
#include "media/sound/sound.h"

namespace {

// Where the panel comes to rest, and the height it falls from.
constexpr int kPanelX = 104;
constexpr int kPanelY = 104;
constexpr float kPanelStartY = -570.0f;
constexpr float kPanelLandingY = 106.0f;

// The progress value shared by the unfolding buttons and strips starts here each time.
constexpr float kSlideStart = 20.0f;

// The buttons and the strips open outwards from a vertical line: the buttons' middle and the
// middle of the mode-select frame.
constexpr int kButtonMiddleX = 225;
constexpr int kStripMiddleX = 500;

float elapsed() {
  return static_cast<float>(game.frameDelta);
}

void drawLandedPanel() {
  drawScrollingBackground();
  blitSprite(sheet::kMenuPanel, kPanelX, kPanelY);
}

// The two outer edges of `rect`, `width` pixels of each: the left edge drawn at x `leftX`, the
// right edge from x `middle` on, so the picture seems to open outwards from its middle.
void drawOpening(const sheet::SpriteRect& rect, int width, int leftX, int middle, int y) {
  blitSprite({rect.x1, rect.y1, rect.x1 + width, rect.y2}, leftX, y);
  blitSprite({rect.x2 - width, rect.y1, rect.x2, rect.y2}, middle, y);
}

}  // namespace

void drawIntroPanel() {
  drawScrollingBackground();
  // Drawn where it was before this frame's step, so the last position shown is above the rest.
  blitSprite(sheet::kMenuPanel, kPanelX, static_cast<int>(game.intro.panelY));
}

void advanceIntroPanel() {
  if (game.intro.panelY == kPanelStartY) game.whistleSound->playSample();
  // The speed grows with the time passed but is added once a frame.
  game.intro.panelSpeed += elapsed() * 0.03f;
  game.intro.panelY += game.intro.panelSpeed;
  if (game.intro.panelY >= kPanelLandingY) {
    game.intro.panelY = 0.0f;
    game.whistleSound->stopSample();
    game.backdropSound->playSample();
    game.intro.panelSpeed = 0.0f;
    game.screenState = IntroLogo;
  }
}

void drawIntroLogo() {
  drawLandedPanel();
  blitSpriteZoomed(sheet::kTitleLogo, 220, 130, game.intro.logoScale, game.intro.logoScale);
}

void advanceIntroLogo() {
  // Grows from its centre while fading in. Once full size it stays so: coming back to the
  // title later shows it whole for one frame and goes straight on to the buttons, silently.
  if (game.intro.logoScale == 0.0f) game.whopspltSound->playSample();
  game.intro.logoScale += elapsed() * 0.004f;
  if (game.intro.logoScale >= 1.0f) {
    game.intro.logoScale = 1.0f;
    game.screenState = IntroButtons;
  }
}

void drawIntroButtons() {
  drawLandedPanel();
  blitSprite(sheet::kTitleLogo, 220, 130);
  const int b = game.intro.button;
  for (int k = 0; k < b; ++k) drawTitleButton(k, false);
  // The unfolding button shows its two ends only; the label waits for the finished button.
  const int t = static_cast<int>(game.intro.slide);
  drawOpening(sheet::kButton, t, kButtonMiddleX - t, kButtonMiddleX, 280 + 60 * b);
}

void advanceIntroButtons() {
  if (game.intro.slide == kSlideStart) game.bloopSound->playSample();
  game.intro.slide += elapsed() * 0.8f;
  if (game.intro.slide >= 115.0f) {
    game.intro.slide = kSlideStart;
    if (game.intro.button < 5) {
      ++game.intro.button;
    } else {
      game.screenState = TitleMenu;
      game.intro.button = 0;
    }
  }
}

void updateTitleZoomOut() {
  hideSparkles();
}

void drawTitleZoomOut() {
  drawScrollingBackground(true);
  blitSpriteZoomed(sheet::kMenuPanel, kPanelX, kPanelY, game.intro.panelZoom, 1.0f);
}

void advanceTitleZoomOut() {
  game.intro.panelZoom += elapsed() * 0.001f;
  if (game.intro.panelZoom >= 1.5f) {
    game.intro.panelZoom = 1.0f;
    game.screenState = screenAfterTitle(ModeSlideIn);
  }
}

void drawModeSlideIn() {
  // Over the plain background fill: the strips end up where mode select draws them whole.
  const int t = static_cast<int>(game.intro.slide);
  const int leftX = static_cast<int>(static_cast<float>(kStripMiddleX) - game.intro.slide);
  for (int i = 0; i < 7; ++i) {
    drawOpening(sheet::kSlideStrips[i], t, leftX, kStripMiddleX, 225 + 60 * i);
  }
}

void advanceModeSlideIn() {
  if (game.intro.slide == kSlideStart) game.bloopSound->playSample();
  game.intro.slide += 3.0f * elapsed();
  if (game.intro.slide >= 480.0f) {
    game.intro.slide = kSlideStart;
    game.screenState = ModeSelect;
  }
}
