#pragma once

// Hands the heap's free pages back to the system at the game's quiet moments: once loading
// has finished, and whenever play ends (game over or a game left for the title). The loader's
// inflated package entries, the decoders and the music streams of a game leave free memory
// scattered through the allocator's arenas, which it would otherwise keep for the whole run
// and which grew from game to game.

// Once a frame, after the screen has drawn and taken its input.
void trimHeapAtQuietMoments();
