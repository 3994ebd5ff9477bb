#pragma once

#include "media/input/key_id.h"

// Keys that act once per press. Each key has its own latch: a key acts on a fresh key-down
// only, and not again until it has been let go. A key still held when the screen or an overlay
// changes is latched, so the press that closed one screen does nothing on the next.

// True once per press: the key is down in this frame's sample and its latch is clear. Takes the
// latch.
bool takeKeyPress(KeyId id);

// Latches every key held in this frame's sample.
void latchHeldKeys();

// Clears the latch of every key that is up; once a frame, after the input handlers.
void releaseKeyLatches();

// Latches the held keys when the screen or its overlays differ from the previous call's: the
// input dispatch calls it before each input handler.
// Returns whether the view is new.
bool latchKeysOnNewView();
