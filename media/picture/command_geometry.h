#pragma once

#include <cstdint>

#include "media/picture/alpha_blocks.h"
#include "media/picture/draw_command.h"

// What a picture's recorded commands are, and where on the screen each one lands: pure
// arithmetic on a command's arguments, with no window, so that the frame record can tell which
// commands reach a changed part of the frame and which hide what lies below them.

enum PictureCommandKind : uint8_t {
  kPlainBlit = 1,    // args.blit, without turn or zoom
  kRotateScaleBlit,  // args.blit
  kBlitAbout,        // args.blitAbout
  kTexturedQuad,     // args.texturedQuad
  kBlitToQuad,       // args.quad
  kFilledRect,       // args.filledRect
  kPixel,            // args.pixel
  kTiledBlit,        // args.tiledBlit
};

// DrawCommand::flags of a picture's commands.
constexpr uint8_t kFlipX = 1, kFlipY = 2, kBlend = 4, kModulate = 8;

// Fills in the command's bounds (where it can touch the frame, in top-left screen pixels: the
// drawn rectangle, or for a turned or zoomed blit a square around its turning point that holds
// it at any angle, widened by two pixels for filtering and rounding) and its opaque rectangle
// (a blit without blending at whole pixels, an opaque filled rectangle, or the part of a
// blended blit at full strength that covers whole opaque blocks of its picture). `blocks` is the
// map of the command's picture; `screenHeight` turns the rectangle's corners as they are drawn.
void measureCommand(DrawCommand& command, int screenHeight, AlphaBlocks& blocks);

// A blit that lands where its arguments say, untransformed: a plain blit, or a rotate-scale blit
// that neither turns nor zooms.
bool isPlacedBlit(const DrawCommand& command);

// A placed blit blended so that a texel of alpha 0 leaves the frame exactly as it is, drawn texel
// for texel (whole pixels, unflipped and not mirrored by its source rectangle, under the plain
// view, where its bounds hold): its wholly clear blocks need not be drawn.
bool skipsClearBlocks(const DrawCommand& command);

// Two placed blits that one run of quads can draw: one picture, one blending, one colour.
bool drawsLike(const DrawCommand& a, const DrawCommand& b);
