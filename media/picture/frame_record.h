#pragma once

#include "media/picture/draw_command.h"

// Every frame's drawing is kept as a list of plain commands and only goes to OpenGL when the
// window presents the frame, or earlier when something reads or changes what was drawn. At the
// flip the list is compared with the list last presented: a frame that would draw exactly what
// is already on screen is neither drawn nor presented, and a frame that differs in a few
// commands is drawn only where those commands reach (the game's frame is kept off screen
// between flips, so the rest of it still holds the last frame).
//
// Changing a texture's content (a load, an upload, a grab) first runs the pending commands, so
// each command meets the texture as it was when it was recorded, and makes the next frame draw
// in full.

// Adds a command to the frame being recorded. A command that paints the whole frame opaque
// (under a plain view and no clip) makes the frame independent of the last one, and the drawing
// recorded before it and not yet run is dropped: it would not show.
void recordDrawCommand(const DrawCommand& command);

// Runs the commands recorded and not yet run. Call before reading the frame or drawing into it
// with OpenGL directly.
void flushFrameDrawing();

// Something outside the commands changed a texture or the frame: the next flip draws in full.
void markFrameChanged();

// What the window sets in the frame's state: the view (a plain view is the identity) and the
// clip rectangle. The commands that set them are recorded like any other; this is what the
// frame-start comparison and the whole-frame cover test see.
void noteFrameView(bool plain);
void noteFrameClip(bool on, int x1, int y1, int x2, int y2);

// A clear of the whole frame (honouring the clip) has just been recorded.
void noteFrameClear();

enum class FrameDrawing {
  Unchanged,  // the frame already on screen: nothing was run
  InFull,     // drawn whole
  InPart,     // drawn only where it differs from the frame on screen, which the rest still holds
};

// Drawing changed frames only where they changed is on unless turned off here; off, a changed
// frame is always drawn whole (to compare the two, or where a driver misbehaves with it).
void setDrawingInPart(bool on);

// Called by the window at the flip: draws the frame where it must be drawn. A frame that
// differs only in commands whose bounds are known is drawn only inside those bounds (in both
// the new and the last frame), less whatever unchanged opaque drawing above them hides.
FrameDrawing finishFrameDrawing();
