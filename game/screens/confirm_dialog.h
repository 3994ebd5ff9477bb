#pragma once

#include "game/ui/focus.h"

// The one dialog with its two questions: quit the game in play, or send the score online.
void drawConfirmDialog();
void confirmDialogInput(int x, int y);

// The upload is accepted (Yes, or Enter in the name box): the name is taken, kept in the player
// file and sent with the finished game; the online scores screen follows.
void acceptUpload();
// Yes, then No.
FocusList confirmDialogFocus();
