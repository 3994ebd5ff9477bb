#include "game/screens/intro.h"

#include "game/background.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/saved_game.h"
#include "game/screens/title_menu.h"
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
  blitSprite(sheet::kMenuPanel, kPanelX, static_cast<int>(game.panelY));
  if (game.panelY == kPanelStartY) game.whistleSound->playSample();
  // The speed grows with the time passed but is added once a frame.
  game.panelSpeed += elapsed() * 0.03f;
  game.panelY += game.panelSpeed;
  if (game.panelY >= kPanelLandingY) {
    game.panelY = 0.0f;
    game.whistleSound->stopSample();
    game.backdropSound->playSample();
    game.panelSpeed = 0.0f;
    game.screenState = IntroLogo;
  }
}

void drawIntroLogo() {
  drawLandedPanel();
  // Grows from its centre while fading in. Once full size it stays so: coming back to the
  // title later shows it whole for one frame and goes straight on to the buttons, silently.
  blitSpriteZoomed(sheet::kTitleLogo, 220, 130, game.logoScale, game.logoScale);
  if (game.logoScale == 0.0f) game.whopspltSound->playSample();
  game.logoScale += elapsed() * 0.004f;
  if (game.logoScale >= 1.0f) {
    game.logoScale = 1.0f;
    game.screenState = IntroButtons;
  }
}

void drawIntroButtons() {
  drawLandedPanel();
  blitSprite(sheet::kTitleLogo, 220, 130);
  const int b = game.introButton;
  for (int k = 0; k < b; ++k) drawTitleButton(k, false);
  // The unfolding button shows its two ends only; the label waits for the finished button.
  const int t = static_cast<int>(game.slide);
  drawOpening(sheet::kButton, t, kButtonMiddleX - t, kButtonMiddleX, 280 + 60 * b);
  if (game.slide == kSlideStart) game.bloopSound->playSample();
  game.slide += elapsed() * 0.8f;
  if (game.slide >= 115.0f) {
    game.slide = kSlideStart;
    if (b < 5) {
      game.introButton = b + 1;
    } else {
      game.screenState = TitleMenu;
      game.introButton = 0;
    }
  }
}

void drawTitleZoomOut() {
  drawScrollingBackground(true);
  blitSpriteZoomed(sheet::kMenuPanel, kPanelX, kPanelY, game.panelZoom, 1.0f);
  game.panelZoom += elapsed() * 0.001f;
  if (game.panelZoom >= 1.5f) {
    game.panelZoom = 1.0f;
    game.screenState = screenAfterTitle(ModeSlideIn);
  }
}

void drawModeSlideIn() {
  // Over the plain background fill: the strips end up where mode select draws them whole.
  const int t = static_cast<int>(game.slide);
  const int leftX = static_cast<int>(static_cast<float>(kStripMiddleX) - game.slide);
  for (int i = 0; i < 7; ++i) {
    drawOpening(sheet::kSlideStrips[i], t, leftX, kStripMiddleX, 225 + 60 * i);
  }
  if (game.slide == kSlideStart) game.bloopSound->playSample();
  game.slide += 3.0f * elapsed();
  if (game.slide >= 480.0f) {
    game.slide = kSlideStart;
    game.screenState = ModeSelect;
  }
}
