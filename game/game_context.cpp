/*
 * The one game context that the whole program shares through the header's extern.
 */
#include "game/game_context.h"

GameContext game;
