#pragma once

#include "game/catalogue/sprite_rect.h"

// Draws a catalogue rectangle of the sprite sheet with its top-left corner at (x, y), blended by
// its alpha.
void blitSprite(const sheet::SpriteRect& rect, int x, int y);

// The same, scaled by `zoom` about the rectangle's centre and drawn at opacity `alpha`.
void blitSpriteZoomed(const sheet::SpriteRect& rect, int x, int y, float zoom, float alpha);

// Fills the screen rectangle (x1, y1)-(x2, y2), right and bottom edges exclusive, with a colour.
void fillRect(int x1, int y1, int x2, int y2, float r, float g, float b, float a);

// Darkens the whole screen behind a panel or a dialog.
void darkenScreen();
