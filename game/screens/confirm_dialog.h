#pragma once

// The one dialog with its two questions: quit the game in play, or send the score online.
void drawConfirmDialog();
void confirmDialogInput(int x, int y);
