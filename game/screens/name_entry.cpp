#include "game/screens/name_entry.h"

#include "game/game_context.h"

void concludeGame() {
  game.screenState = HighScores;
}

void drawNameEntry() {}
