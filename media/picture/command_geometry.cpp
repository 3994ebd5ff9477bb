/*
 * Turns each recorded picture command into screen rectangles. measureCommand switches on the
 * command kind to find the area it can touch and, where the arguments allow, a rectangle it paints
 * over completely, then widens the area and marks the command bounded; a command of unknown kind
 * stays unbounded. For blended blits, the opaque part is the picture's AlphaBlocks interior, moved
 * from picture pixels to screen pixels. The three predicates below read the same fields to tell
 * which blits land untransformed, which may skip clear blocks and which can share one run of
 * quads.
 */
#include "media/picture/command_geometry.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Truncates toward zero, as the drawn quad's size is: 10.7 gives 10 and -3.5 gives -3.
int16_t truncate16(float value) {
  return static_cast<int16_t>(static_cast<int>(value));
}

int16_t toPixel(float value) {
  // Clamps instead of wrapping, so far-off coordinates stick at the int16 limits.
  return static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
}

void setRect(int16_t* out, float x1, float y1, float x2, float y2) {
  // Corners are ordered and rounded outwards, so (3.2, 5, 1.5, 7.5) becomes 1, 5, 4, 8, covering
  // every pixel touched.
  out[0] = toPixel(std::floor(std::min(x1, x2)));
  out[1] = toPixel(std::floor(std::min(y1, y2)));
  out[2] = toPixel(std::ceil(std::max(x1, x2)));
  out[3] = toPixel(std::ceil(std::max(y1, y2)));
}

bool whole(float value) {
  return value == std::floor(value);
}

bool wholeSource(const SourceRect& s) {
  return whole(s.x1) && whole(s.y1) && whole(s.x2) && whole(s.y2);
}

// A blended blit, unflipped, whose opaque texels come out as they are: the usual blend, and no
// modulation that makes them see-through.
bool hidesBelow(const DrawCommand& c) {
  // A flipped blit would put the interior, measured unflipped, on the wrong side. A modulation
  // alpha below 1 makes opaque texels partly see-through.
  return (c.flags & (kFlipX | kFlipY)) == 0 && c.blendSrc == GL_SRC_ALPHA &&
         c.blendDst == GL_ONE_MINUS_SRC_ALPHA &&
         ((c.flags & kModulate) == 0 || c.modulation.a == 1.0f);
}

// Where a placed blit lands: its source rectangle's size (truncated as the quad is) at (dx, dy).
struct Area {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Area placedArea(const BlitArgs& b) {
  const float w = truncate16(b.source.x2 - b.source.x1);
  const float h = truncate16(b.source.y2 - b.source.y1);
  return {b.dx, b.dy, b.dx + w, b.dy + h};
}

Area around(float cx, float cy, float reach) {
  return {cx - reach, cy - reach, cx + reach, cy + reach};
}

// A blit that lands where its arguments say, at whole pixels: without blending it replaces
// every pixel it covers; blended the usual way at full strength, its opaque texels do.
void noteOpaqueWhenPlaced(DrawCommand& c, const Area& area, AlphaBlocks& blocks) {
  const BlitArgs& b = c.args.blit;
  // A fractional position spreads texels across pixel edges, so nothing is claimed as opaque.
  if (!whole(b.dx) || !whole(b.dy)) return;
  if ((c.flags & kBlend) == 0) {
    setRect(c.opaque[0], area.x1, area.y1, area.x2, area.y2);
  } else if (b.alpha == 1.0f && hidesBelow(c) && wholeSource(b.source)) {
    const SourceRect& s = b.source;
    const AlphaBlocks::Interior& inside =
        blocks.interior(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2),
                        static_cast<int>(s.y2));
    auto place = [&](int16_t* out, const ScreenRect& part) {
      if (part.x2 <= part.x1) return;
      // The interior is in picture pixels, and shifting by dx - s.x1 places it: source (16,
      // 0)-(80, 32) drawn at dx 100 with interior x 24 to 72 covers screen x 108 to 156.
      setRect(out, b.dx + static_cast<float>(part.x1) - s.x1,
              b.dy + static_cast<float>(part.y1) - s.y1, b.dx + static_cast<float>(part.x2) - s.x1,
              b.dy + static_cast<float>(part.y2) - s.y1);
    };
    place(c.opaque[0], inside.tall);
    // When both grows give the same rectangle, the second slot is left as it is.
    if (inside.wide != inside.tall) {
      place(c.opaque[1], inside.wide);
    }
  }
}

}  // namespace

void measureCommand(DrawCommand& c, int screenHeight, AlphaBlocks& blocks) {
  Area area;
  switch (c.kind) {
    case kPlainBlit:
      area = placedArea(c.args.blit);
      noteOpaqueWhenPlaced(c, area, blocks);
      break;
    case kRotateScaleBlit: {
      const BlitArgs& b = c.args.blit;
      if (b.zoom == 0.0f || b.alpha <= 0.0f) {
        c.bounded = true;  // draws nothing: bounds that hold no pixel
        return;
      }
      // A blit that is neither turned nor zoomed is measured as a placed blit, opaque part
      // included.
      if (b.angleDeg == 0.0f && b.zoom == 1.0f) {
        area = placedArea(b);
        noteOpaqueWhenPlaced(c, area, blocks);
        break;
      }
      // Drawn about the pivot at the origin, with its corner where the turning blit puts it.
      const float w = b.source.x2 - b.source.x1, h = b.source.y2 - b.source.y1;
      const float cornerX = std::trunc(-(w * 0.5f + b.pivotX));
      const float cornerY = std::trunc(h * 0.5f + b.pivotY);
      // reachX and reachY are the farthest edges from the turning point. Their sum bounds the
      // distance to any corner, so the square holds the blit at every angle. A 64 x 32 source with
      // pivot 0 has its corner at (-32, 16) and reaches 32 and 16, giving a half-side of 48 times
      // the zoom against a corner distance near 35.8.
      const float reachX = std::max(std::fabs(cornerX), std::fabs(cornerX + truncate16(w)));
      const float reachY = std::max(std::fabs(cornerY), std::fabs(cornerY - truncate16(h)));
      area = around(b.dx + w * 0.5f + b.pivotX, b.dy + h * 0.5f + b.pivotY,
                    (reachX + reachY) * std::fabs(b.zoom));
      break;
    }
    case kBlitAbout: {
      const BlitAboutArgs& b = c.args.blitAbout;
      if (b.zoomX == 0.0f || b.zoomY == 0.0f || b.alpha <= 0.0f) {
        c.bounded = true;
        return;
      }
      const float w = truncate16(b.source.x2 - b.source.x1);
      const float h = truncate16(b.source.y2 - b.source.y1);
      // The same bound about (aboutX, aboutY): the reaches of the unzoomed rectangle's edges,
      // scaled by the larger zoom so that both axes are covered.
      const float reachX = std::max(std::fabs(b.dx - b.aboutX), std::fabs(b.dx + w - b.aboutX));
      const float reachY = std::max(std::fabs(b.dy - b.aboutY), std::fabs(b.dy + h - b.aboutY));
      area = around(b.aboutX, b.aboutY,
                    (reachX + reachY) * std::max(std::fabs(b.zoomX), std::fabs(b.zoomY)));
      break;
    }
    case kTexturedQuad: {
      const TexturedQuadArgs& q = c.args.texturedQuad;
      // Half of |width| + |height| is at least the half-diagonal, so the square holds the quad
      // however it is turned about its centre: 40 x 30 gives 35 against 25.
      area = around(q.dx + q.width * 0.5f, q.dy + q.height * 0.5f,
                    (std::fabs(q.width) + std::fabs(q.height)) * 0.5f);
      break;
    }
    case kBlitToQuad: {
      const ScreenPoint* p = c.args.quad.corners;
      area.x1 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
      area.x2 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
      area.y1 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
      area.y2 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
      break;
    }
    case kFilledRect: {
      const FilledRectArgs& r = c.args.filledRect;
      area = {r.x1, r.y1, r.x2, r.y2};
      // Only a colour of full alpha hides what lies below.
      if (r.colour.a == 1.0f) {
        // The corners as the rectangle is drawn, turned back to top-left screen coordinates.
        const float h = static_cast<float>(screenHeight);
        // Truncation happens in bottom-up coordinates: with height 480, y1 = 10.5 becomes 480 -
        // trunc(469.5) = 11, where trunc(10.5) would give 10.
        setRect(c.opaque[0], std::trunc(r.x1), h - std::trunc(h - r.y1), std::trunc(r.x2),
                h - std::trunc(h - r.y2));
      }
      break;
    }
    case kPixel:
      area = around(c.args.pixel.x, c.args.pixel.y, 1.0f);
      break;
    case kTiledBlit: {
      // Unblended, it replaces every pixel of its rectangle, where it can by framebuffer copies.
      const TiledBlitArgs& t = c.args.tiledBlit;
      c.copiesPixels = true;
      area = {t.x1, t.y1, t.x2, t.y2};
      // An empty or mirrored source claims no opaque rectangle, and neither do fractional edges,
      // which leave partial pixels.
      const bool drawsSome = t.source.x2 > t.source.x1 && t.source.y2 > t.source.y1;
      if (drawsSome && wholeSource(t.source) && whole(t.x1) && whole(t.y1) && whole(t.x2) &&
          whole(t.y2)) {
        setRect(c.opaque[0], t.x1, t.y1, t.x2, t.y2);
      }
      break;
    }
    default:
      return;  // unknown: anywhere
  }
  constexpr float kMargin = 2.0f;
  // Bounds are ordered, then widened: an area from 10 to 20 becomes 8 to 22.
  setRect(c.bounds, std::min(area.x1, area.x2) - kMargin, std::min(area.y1, area.y2) - kMargin,
          std::max(area.x1, area.x2) + kMargin, std::max(area.y1, area.y2) + kMargin);
  c.bounded = true;
}

bool isPlacedBlit(const DrawCommand& c) {
  if (c.kind == kPlainBlit) return true;
  const BlitArgs& b = c.args.blit;
  // At alpha 0 or below the blit draws nothing, and measureCommand gives it no area, so it is not
  // counted as placed.
  return c.kind == kRotateScaleBlit && b.angleDeg == 0.0f && b.zoom == 1.0f && b.alpha > 0.0f;
}

bool skipsClearBlocks(const DrawCommand& c) {
  const BlitArgs& b = c.args.blit;
  // Both SRC_ALPHA blends leave the frame unchanged where source alpha is 0, since dst x (1 - 0)
  // and dst x 1 add nothing. A positive source size rules out mirroring by the source rectangle,
  // and whole coordinates keep blocks aligned to whole pixels.
  return c.bounded && (c.flags & kBlend) != 0 && (c.flags & (kFlipX | kFlipY)) == 0 &&
         b.source.x2 > b.source.x1 && b.source.y2 > b.source.y1 && c.blendSrc == GL_SRC_ALPHA &&
         (c.blendDst == GL_ONE_MINUS_SRC_ALPHA || c.blendDst == GL_ONE) && wholeSource(b.source) &&
         whole(b.dx) && whole(b.dy);
}

bool drawsLike(const DrawCommand& a, const DrawCommand& b) {
  // memcmp compares the modulation's bytes, so the modulation must match even when neither command
  // modulates; alpha is read from the blit arguments.
  return a.owner == b.owner && a.kind == b.kind &&
         (a.flags & (kBlend | kModulate)) == (b.flags & (kBlend | kModulate)) &&
         a.blendSrc == b.blendSrc && a.blendDst == b.blendDst &&
         std::memcmp(&a.modulation, &b.modulation, sizeof a.modulation) == 0 &&
         a.args.blit.alpha == b.args.blit.alpha;
}
