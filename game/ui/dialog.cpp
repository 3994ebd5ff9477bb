/*
 * Drawing helpers shared by the dialogs, all drawing through the sprite sheet in screen pixels.
 */
#include "game/ui/dialog.h"

#include <cstring>
#include <string>

#include "game/catalogue/sprite_catalogue.h"
#include "game/game_context.h"
#include "game/player_file.h"
#include "game/ui/sprite_blit.h"
#include "media/text/truetype_text.h"
#include "puzzle/puzzle_state.h"

void drawDimmedPanel() {
  darkenScreen();
  blitSpriteZoomed(sheet::kDialogPanel, 260, 226, 1.0f, 1.0f);
}

void drawLabelledButton(const LabelledButton& labelled) {
  blitSprite(sheet::kButton, labelled.x, labelled.y);
  // The label is drawn after the button picture so that it sits on top.
  blitSprite(labelled.label, labelled.labelX, labelled.labelY);
}

void drawNameBox(int top) {
  fillRect(300, top, 724, top + 45, 0.0f, 0.0f, 0.0f, 1.0f);
  // strnlen bounds the name, so a buffer filled to kPlayerNameMaxLength without a terminator still
  // gives a proper string.
  const std::string name(game.playerName, strnlen(game.playerName, kPlayerNameMaxLength));
  game.fontBlue24->drawString(name.c_str(), 305, top, 0.0f);
}

void playClickSound() {
  playRuleSound(game.puzzle, RuleSound::GroupSelect);
}
