#pragma once

#include <cstdint>
#include <string>

// Text in the two glyph sets cut from the sprite sheet: set 1 for labels, set 2 for numbers and
// messages.

enum SpriteTextSet : int {
  kLabelSet = 1,    // labels: "Score", "Needed"
  kMessageSet = 2,  // numbers and messages
};

// Draws `text` with the top edge of its glyphs at y, starting at x or, when `centred`, centred
// on x. Consecutive glyphs overlap by 3 pixels. A character the set has no glyph for is skipped:
// it draws nothing and takes no room.
void drawSpriteText(const std::string& text, int x, int y, int set, bool centred);

// The width drawSpriteText gives `text` in `set`.
int spriteTextWidth(const std::string& text, int set);

// The number in decimal with a comma before every group of three digits: 0, 1,234,
// 4,294,967,295. Each call returns its own string, so two results can be used together.
std::string formatThousands(uint32_t value);
