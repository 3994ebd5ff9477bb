#pragma once

// The hover sparkles around the button under the pointer, and the game's own pointer.
void resetSparkles();
void drawSparkles();
void drawPointer();
