#include "game/sparkles.h"

// Drawn from the sprite sheet once the game's data exist.
void resetSparkles() {}
void drawSparkles() {}
void drawPointer() {}
