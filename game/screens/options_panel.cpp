#include "game/screens/options_panel.h"

#include "game/assets.h"
#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/settings_file.h"
#include "game/ui/button.h"
#include "game/ui/dialog.h"
#include "game/ui/key_latch.h"
#include "game/ui/music_track.h"
#include "game/ui/sprite_blit.h"
#include "media/text/truetype_text.h"
#include "media/window/render_window.h"

namespace {

constexpr ScreenArea kFullScreenBox{610, 280, 639, 309};
// The bars share their x range; the pressed segment comes from x alone.
constexpr int kBarLeft = 463;
constexpr int kBarRight = 733;
constexpr ScreenArea kSoundBar{kBarLeft, 327, kBarRight, 353};
constexpr ScreenArea kMusicBar{kBarLeft, 366, kBarRight, 393};
constexpr ScreenArea kSoundIcon{292, 322, 330, 355};
constexpr ScreenArea kMusicIcon{292, 363, 330, 396};

const LabelledButton kClose{
    {{406, 410, 608, 454}, 394, 398}, 407, kRowButtonY, sheet::kLabelClose, 487, kRowLabelY};
const LabelledButton kResume{kRowLeftButton,      kRowLeftX, kRowButtonY,
                             sheet::kLabelResume, 335,       kRowLabelY};
const LabelledButton kQuit{kRowRightButton,       kRowRightX, kRowButtonY,
                           sheet::kLabelQuitGame, 545,        kRowLabelY};

// Ten segments, each with a 3-pixel black outline that overlaps its neighbour's; lit up to the
// volume's tenth.
void drawVolumeBar(int top, int volume) {
  for (int i = 1; i <= 10; ++i) {
    const int v = 462 + 27 * i;
    fillRect(v - 27, top, v + 3, top + 30, 0.0f, 0.0f, 0.0f, 1.0f);
    if (i <= volume / 10) {
      fillRect(v - 24, top + 3, v, top + 27, 0.39f, 0.67f, 0.99f, 1.0f);
    } else {
      fillRect(v - 24, top + 3, v, top + 27, 0.7f, 0.58f, 0.3f, 1.0f);
    }
  }
}

// The volume a press at x on a bar sets: the first segment gives 10, never 0; the tenth runs
// to the bar's right edge.
int volumeAt(int x) {
  const int segment = (x - 462) / 27 + 1;
  return 10 * (segment > 10 ? 10 : segment);
}

// The full-screen box, the bars and the mute icons; at most one of them takes a press.
void settingsInput(int x, int y) {
  if (isPressedOn(kFullScreenBox, x, y)) {
    game.fullScreen = !game.fullScreen;
    // A switch the window refuses leaves the setting toggled all the same.
    game.window->setFullScreen(game.fullScreen);
    game.clickLatch = true;
    rememberFullScreen();
  } else if (x >= kBarLeft && x <= kBarRight) {
    if (isPressedOn(kSoundBar, x, y)) {
      game.soundVolume = volumeAt(x);
      game.clickLatch = true;
      applyVolumes();
      rememberVolumes();
      playClickSound();  // at the new volume, as a sample of it
    } else if (isPressedOn(kMusicBar, x, y)) {
      game.musicVolume = volumeAt(x);
      game.clickLatch = true;
      applyVolumes();
      rememberVolumes();
    }
  } else if (isPressedOn(kSoundIcon, x, y)) {
    game.soundVolume = 0;
    game.clickLatch = true;
    applyVolumes();
    rememberVolumes();
  } else if (isPressedOn(kMusicIcon, x, y)) {
    game.musicVolume = 0;
    game.clickLatch = true;
    applyVolumes();
    rememberVolumes();
  }
}

void closePanel() {
  game.intro.panelZoom = 1.0f;
  game.optionsOpen = false;
}

void titleButtonsInput(int x, int y) {
  if (updateButton(kClose, x, y) != ButtonEvent::Pressed) return;
  closePanel();
  game.titlePage = 0;
  playClickSound();
}

void playButtonsInput(int x, int y) {
  if (updateButton(kResume, x, y) == ButtonEvent::Pressed) {
    closePanel();
    playClickSound();
    return;
  }
  if (updateButton(kQuit, x, y) == ButtonEvent::Pressed) {
    closePanel();
    game.confirmQuit = true;
    playClickSound();
    // The title theme comes back as soon as the question is asked, whatever the answer.
    switchMusicTrack("theme.ogg");
  }
}

const FocusItem kSettingsFocus[] = {
    framedFocus(kFullScreenBox),       framedFocus(kSoundIcon),
    {kSoundBar, false, 1, kSoundIcon}, framedFocus(kMusicIcon),
    {kMusicBar, false, 2, kMusicIcon},
};
const FocusItem kTitlePanelFocus[] = {kSettingsFocus[0], kSettingsFocus[1], kSettingsFocus[2],
                                      kSettingsFocus[3], kSettingsFocus[4], focusOn(kClose.button)};
const FocusItem kPlayPanelFocus[] = {
    kSettingsFocus[0], kSettingsFocus[1],       kSettingsFocus[2],    kSettingsFocus[3],
    kSettingsFocus[4], focusOn(kResume.button), focusOn(kQuit.button)};

}  // namespace

FocusList optionsPanelFocus() {
  return game.screenState == TitleMenu ? focusList(kTitlePanelFocus) : focusList(kPlayPanelFocus);
}

void drawOptionsPanel() {
  drawDimmedPanel();
  blitSpriteZoomed(sheet::kOptionsHeading, 230, 170, 1.0f, 1.0f);

  game.fontNavy24->drawString("FullScreen", 390, 275, 0.0f);
  fillRect(608, 278, 642, 312, 0.0f, 0.0f, 0.0f, 1.0f);
  fillRect(611, 281, 639, 309, 0.7f, 0.58f, 0.3f, 1.0f);
  if (game.fullScreen) game.fontBlue24->drawString("X", 613, 274, 0.0f);

  game.fontBlue16->drawString("Sound ", 353, 324, 0.0f);
  blitSprite(sheet::kSpeakerIcon, 290, 319);
  drawVolumeBar(325, game.soundVolume);

  game.fontBlue16->drawString("Music ", 353, 364, 0.0f);
  blitSprite(sheet::kSpeakerIcon, 290, 360);
  drawVolumeBar(365, game.musicVolume);

  if (game.screenState == TitleMenu) {
    drawLabelledButton(kClose);
  } else if (game.screenState == Playing) {
    drawLabelledButton(kResume);
    drawLabelledButton(kQuit);
  }
}

void optionsPanelInput(int x, int y) {
  // Escape is the way back: Close over the title, Resume over the play screen.
  if (takeKeyPress(Key::Escape)) {
    closePanel();
    if (game.screenState == TitleMenu) game.titlePage = 0;
    playClickSound();
    return;
  }
  settingsInput(x, y);
  if (game.screenState == TitleMenu) {
    titleButtonsInput(x, y);
  } else if (game.screenState == Playing) {
    playButtonsInput(x, y);
  }
}
