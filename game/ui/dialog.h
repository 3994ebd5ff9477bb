#pragma once

#include "game/catalogue/sprite_rect.h"
#include "game/ui/button.h"

// What the dialogs and panels over a screen share: the dimmed panel they sit on, buttons with a
// label that draw and hit-test from one definition, the name box and the click they sound.

// The whole screen darkened, with the dialog panel in its middle.
void drawDimmedPanel();

// A button picture with its label on it, and the button's hit area and sparkle anchor.
struct LabelledButton {
  Button button;
  int x = 0;  // where the button picture is drawn
  int y = 0;
  sheet::SpriteRect label;
  int labelX = 0;
  int labelY = 0;
};

void drawLabelledButton(const LabelledButton& labelled);
inline ButtonEvent updateButton(const LabelledButton& labelled, int x, int y) {
  return updateButton(labelled.button, x, y);
}

// The two places of a dialog's row of two buttons (Yes and No, Resume and Quit Game).
inline constexpr Button kRowLeftButton{{296, 412, 500, 455}, 285, 396};
inline constexpr Button kRowRightButton{{529, 412, 735, 455}, 517, 396};
inline constexpr int kRowButtonY = 408;
inline constexpr int kRowLabelY = 418;
inline constexpr int kRowLeftX = 294;
inline constexpr int kRowRightX = 529;

// The black box with the player's name in it, its top edge at y.
void drawNameBox(int top);

// The sound of a dialog's button (and of a volume set on the options panel).
void playClickSound();
