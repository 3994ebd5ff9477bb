// Drawing with a picture: each public drawing operation records a command for the frame, and the
// run functions draw it with OpenGL when the frame is drawn. Runs of placed blits of one picture
// go to OpenGL together.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <utility>

#include "media/picture/command_geometry.h"
#include "media/picture/draw_calls.h"
#include "media/picture/frame_layout.h"
#include "media/picture/frame_record.h"
#include "media/picture/picture_gl.h"
#include "media/picture/texture_binding.h"

namespace {

// Truncates toward zero, then narrows to 16 bits: 12.9 gives 12 and -3.7 gives -3.
int16_t truncate16(float value) {
  return static_cast<int16_t>(static_cast<int>(value));
}

// OpenGL's y runs upward, so every screen y becomes screenHeight() - y before drawing.
float screenHeight() {
  return static_cast<float>(frameHeight());
}

}  // namespace

// ---- recording ----

void PictureGL::record(uint8_t kind, uint8_t flags, const DrawArgs& args) {
  // The blend factors and modulation are copied into the command because runCommand swaps them in
  // at run time, and the picture's own settings may have changed by then.
  DrawCommand command;
  // The frame calls this static entry with a run of commands starting at this one, and skips as
  // many commands as it returns.
  command.run = &PictureGL::runCommands;
  command.owner = this;
  command.kind = kind;
  // Modulation travels as a flag, so runCommand can turn it off for commands recorded while
  // unmodulated.
  command.flags = static_cast<uint8_t>(flags | (modulate ? kModulate : 0));
  command.blendSrc = blendSrc;
  command.blendDst = blendDst;
  command.args = args;
  command.modulation = modulation;
  // The command is measured with the current frame height and block map before it joins the frame.
  measureCommand(command, frameHeight(), alphaBlocks);
  recordDrawCommand(command);
}

void PictureGL::recordBlit(uint8_t kind, const BlitArgs& blit, bool flipX, bool flipY, bool blend) {
  DrawArgs args;
  args.blit = blit;
  // The flip and blend choices are packed into the flag byte that runCommand and runBatch read
  // back.
  record(kind,
         static_cast<uint8_t>((flipX ? kFlipX : 0) | (flipY ? kFlipY : 0) | (blend ? kBlend : 0)),
         args);
}

void PictureGL::blitNoBlend(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                            bool flipY) {
  // Uses the same fields as the rotate-scale blit; angle 0, zoom 1, alpha 1 and a zero pivot mark
  // a plain placement.
  recordBlit(kPlainBlit,
             {{sx1, sy1, sx2, sy2}, static_cast<float>(dx), static_cast<float>(dy), 0, 1, 1, 0, 0},
             flipX, flipY, false);
}

void PictureGL::blitTiled(int sx1, int sy1, int sx2, int sy2, int x1, int y1, int x2, int y2) {
  DrawArgs args;
  // Stored as floats; runTiledBlit turns them back into whole pixels and checks them against the
  // picture.
  args.tiledBlit = {{static_cast<float>(sx1), static_cast<float>(sy1), static_cast<float>(sx2),
                     static_cast<float>(sy2)},
                    static_cast<float>(x1),
                    static_cast<float>(y1),
                    static_cast<float>(x2),
                    static_cast<float>(y2)};
  record(kTiledBlit, 0, args);
}

void PictureGL::blitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool flipX,
                          bool flipY) {
  recordBlit(kPlainBlit,
             {{sx1, sy1, sx2, sy2}, static_cast<float>(dx), static_cast<float>(dy), 0, 1, 1, 0, 0},
             flipX, flipY, true);
}

void PictureGL::blitAlphaRotateScale(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                                     float angleDeg, float zoom, float alpha, bool flipX,
                                     bool flipY, float pivotX, float pivotY) {
  // The whole-pixel destination becomes a float one; nothing else differs.
  blitAlphaRotateScaleF(sx1, sy1, sx2, sy2, static_cast<float>(dx), static_cast<float>(dy),
                        angleDeg, zoom, alpha, flipX, flipY, pivotX, pivotY);
}

void PictureGL::blitAlphaRotateScaleF(float sx1, float sy1, float sx2, float sy2, float dx,
                                      float dy, float angleDeg, float zoom, float alpha, bool flipX,
                                      bool flipY, float pivotX, float pivotY) {
  recordBlit(kRotateScaleBlit,
             {{sx1, sy1, sx2, sy2}, dx, dy, angleDeg, zoom, alpha, pivotX, pivotY}, flipX, flipY,
             true);
}

void PictureGL::blitAlphaRotateScaleAbout(float sx1, float sy1, float sx2, float sy2, float dx,
                                          float dy, float angleDeg, float zoomX, float zoomY,
                                          float alpha, bool flipX, bool flipY, float aboutX,
                                          float aboutY) {
  DrawArgs args;
  args.blitAbout = {{sx1, sy1, sx2, sy2}, dx, dy, angleDeg, zoomX, zoomY, alpha, aboutX, aboutY};
  // Blending is always on for this kind.
  record(kBlitAbout, static_cast<uint8_t>((flipX ? kFlipX : 0) | (flipY ? kFlipY : 0) | kBlend),
         args);
}

void PictureGL::drawTexturedQuadRotated(float dx, float dy, float width, float height,
                                        float angleDeg, float alpha) {
  DrawArgs args;
  args.texturedQuad = {dx, dy, width, height, angleDeg, alpha};
  // No flags are set, because the run function for this kind chooses its blending itself.
  record(kTexturedQuad, 0, args);
}

void PictureGL::blitToQuad(float sx1, float sy1, float sx2, float sy2, float x1, float y1, float x2,
                           float y2, float x3, float y3, float x4, float y4) {
  DrawArgs args;
  args.quad = {{sx1, sy1, sx2, sy2}, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  record(kBlitToQuad, 0, args);
}

void PictureGL::drawFilledRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a) {
  DrawArgs args;
  args.filledRect = {x1, y1, x2, y2, {r, g, b, a}};
  record(kFilledRect, 0, args);
}

void PictureGL::drawPixel(float x, float y, float r, float g, float b, float a) {
  DrawArgs args;
  args.pixel = {x, y, {r, g, b, a}};
  record(kPixel, 0, args);
}

// ---- running ----

size_t PictureGL::runCommands(const DrawCommand* commands, size_t count) {
  // The first command's owner is the picture that recorded it. A run of matching placed blits is
  // drawn together; otherwise only this one command runs, so the return is at least 1.
  auto& picture = *static_cast<PictureGL*>(commands->owner);
  if (const size_t drawn = picture.runBatch(commands, count); drawn > 0) return drawn;
  picture.runCommand(*commands);
  return 1;
}

// Draws with the state the picture had when the command was recorded, then gives back its own.
void PictureGL::runCommand(const DrawCommand& c) {
  // Saved so that the picture's own settings come back after the command, ready for later
  // recordings.
  const int16_t src = blendSrc, dst = blendDst;
  const bool wasModulating = modulate;
  const Colour ownModulation = modulation;
  blendSrc = c.blendSrc, blendDst = c.blendDst;
  modulate = (c.flags & kModulate) != 0;
  modulation = c.modulation;
  const bool flipX = (c.flags & kFlipX) != 0, flipY = (c.flags & kFlipY) != 0;
  switch (c.kind) {
    case kPlainBlit:
      runPlainBlit(c.args.blit, flipX, flipY, (c.flags & kBlend) != 0);
      break;
    case kRotateScaleBlit:
      runRotateScaleBlit(c.args.blit, flipX, flipY);
      break;
    case kBlitAbout:
      runBlitAbout(c.args.blitAbout, flipX, flipY);
      break;
    case kTexturedQuad:
      runTexturedQuad(c.args.texturedQuad);
      break;
    case kBlitToQuad:
      runBlitToQuad(c.args.quad);
      break;
    case kFilledRect:
      runFilledRect(c.args.filledRect);
      break;
    case kPixel:
      runPixel(c.args.pixel);
      break;
    case kTiledBlit:
      runTiledBlit(c.args.tiledBlit, c.bounded);
      break;
    // Unknown kinds draw nothing, but the state is still restored below.
    default:
      break;
  }
  blendSrc = src, blendDst = dst;
  modulate = wasModulating;
  modulation = ownModulation;
}

// Draws a run of placed blits as one glBegin/glEnd, leaving out the wholly clear blocks of those
// that may; 0 when the first command is not one.
size_t PictureGL::runBatch(const DrawCommand* commands, size_t count) {
  const DrawCommand& first = commands[0];
  // A run ends at the first command that is not a placed blit or that draws differently from the
  // first. For example, three matching blits followed by a filled rectangle give a run of 3.
  if (!isPlacedBlit(first)) return 0;
  size_t length = 1;
  while (length < count && isPlacedBlit(commands[length]) && drawsLike(first, commands[length])) {
    ++length;
  }
  const bool wasModulating = modulate;
  const Colour ownModulation = modulation;
  // One binding, one blend function and one colour serve the whole run, all taken from the first
  // command.
  modulate = (first.flags & kModulate) != 0;
  modulation = first.modulation;
  bindTexture();
  if ((first.flags & kBlend) != 0) {
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(first.blendSrc), static_cast<GLenum>(first.blendDst));
    // Plain blits carry alpha 1, so only modulation can change the colour here.
    setDrawColour(first.args.blit.alpha);
  } else {
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  const float screenH = screenHeight();
  glBegin(GL_QUADS);
  for (size_t i = 0; i < length; ++i) {
    const BlitArgs& b = commands[i].args.blit;
    if (skipsClearBlocks(commands[i])) {
      // Each visible part keeps its offset within the source. With source (0, 0)-(32, 32) at dx
      // 100 and dy 50, the part (8, 16)-(24, 32) lands at screen (108, 66). Parts are always drawn
      // unflipped.
      const int sx = static_cast<int>(b.source.x1), sy = static_cast<int>(b.source.y1);
      for (const ScreenRect& part : alphaBlocks.visibleParts(sx, sy, static_cast<int>(b.source.x2),
                                                             static_cast<int>(b.source.y2))) {
        emitQuad({static_cast<float>(part.x1), static_cast<float>(part.y1),
                  static_cast<float>(part.x2), static_cast<float>(part.y2)},
                 b.dx + static_cast<float>(part.x1 - sx),
                 screenH - (b.dy + static_cast<float>(part.y1 - sy)), false, false);
      }
    } else {
      emitQuad(b.source, b.dx, screenH - b.dy, (commands[i].flags & kFlipX) != 0,
               (commands[i].flags & kFlipY) != 0);
    }
  }
  glEnd();
  // Leaves the colour white for whatever draws next.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  modulate = wasModulating;
  modulation = ownModulation;
  return length;
}

// Wraps one quad in its own glBegin/glEnd for the paths that draw a single command.
void PictureGL::drawCore(const SourceRect& source, float x, float y, bool flipX, bool flipY) {
  glBegin(GL_QUADS);
  emitQuad(source, x, y, flipX, flipY);
  glEnd();
}

// The four corners of one textured quad with its top-left corner at (x, y) in OpenGL's
// coordinates, inside a glBegin(GL_QUADS).
void PictureGL::emitQuad(const SourceRect& source, float x, float y, bool flipX, bool flipY) {
  // The quad's size is the source size cut to whole pixels, so a source 31.6 wide draws 31 pixels
  // wide.
  const float width = truncate16(source.x2 - source.x1);
  const float height = truncate16(source.y2 - source.y1);
  float s1 = source.x1, s2 = source.x2, t1 = source.y1, t2 = source.y2;
  // Swapping the texture coordinates mirrors the picture while the corners stay in place.
  if (flipX) std::swap(s1, s2);
  if (flipY) std::swap(t1, t2);
  // 2-D textures take coordinates as fractions of their size, so source x 16 to 48 on a 64-wide
  // texture gives 0.25 to 0.75. Other targets get texel coordinates unchanged.
  if (target == GL_TEXTURE_2D) {
    // An empty picture has no size; it draws with texture 0 and any coordinates will do.
    const float tw = textureWidth > 0 ? textureWidth : 1.0f;
    const float th = textureHeight > 0 ? textureHeight : 1.0f;
    s1 /= tw, s2 /= tw, t1 /= th, t2 /= th;
  }
  countDrawCall();
  glTexCoord2f(s1, t1);
  // The corners go top-left, top-right, bottom-right, bottom-left; y decreases because OpenGL's y
  // points up.
  glVertex2f(x, y);
  glTexCoord2f(s2, t1);
  glVertex2f(x + width, y);
  glTexCoord2f(s2, t2);
  glVertex2f(x + width, y - height);
  glTexCoord2f(s1, t2);
  glVertex2f(x, y - height);
}

void PictureGL::setDrawColour(float alpha) {
  if (modulate) {
    // The draw alpha is scaled by the modulation's alpha: alpha 0.5 under a modulation alpha of
    // 0.8 draws at 0.4.
    glColor4f(modulation.r, modulation.g, modulation.b, alpha * modulation.a);
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
  }
}

// Binds the picture and blends with its factors at the given strength.
void PictureGL::useBlending(bool blend, float alpha) {
  if (blend) {
    setDrawColour(alpha);
    bindTexture();
    glEnable(GL_BLEND);
    // Uses the factors that runCommand swapped in from the command.
    glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  } else {
    // Unblended draws use white so the texels show unchanged.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    bindTexture();
    glDisable(GL_BLEND);
  }
}

void PictureGL::runPlainBlit(const BlitArgs& b, bool flipX, bool flipY, bool blend) {
  useBlending(blend, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  drawCore(b.source, b.dx, screenHeight() - b.dy, flipX, flipY);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runRotateScaleBlit(const BlitArgs& b, bool flipX, bool flipY) {
  // A zero zoom or no opacity draws nothing.
  if (b.zoom == 0.0f || b.alpha <= 0.0f) return;
  const float w = b.source.x2 - b.source.x1, h = b.source.y2 - b.source.y1;
  const float glY = screenHeight() - b.dy;
  // A blit that is neither turned nor scaled skips the translate, rotate and scale, and draws at
  // its destination.
  const bool transformed = b.angleDeg != 0.0f || b.zoom != 1.0f;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  if (transformed) {
    // Moves the origin to the source's centre, shifted by the pivot, so the rotation and zoom act
    // about that point.
    glTranslatef(b.dx + w * 0.5f + b.pivotX, glY - (h * 0.5f + b.pivotY), 0.0f);
    if (b.angleDeg != 0.0f) glRotatef(b.angleDeg, 0.0f, 0.0f, 1.0f);
    if (b.zoom != 1.0f) glScalef(b.zoom, b.zoom, 1.0f);
  }
  useBlending(true, b.alpha);
  if (transformed) {
    // Drawn about the pivot at the origin.
    const float cornerX = static_cast<float>(static_cast<int>(-(w * 0.5f + b.pivotX)));
    const float cornerY = static_cast<float>(static_cast<int>(h * 0.5f + b.pivotY));
    drawCore(b.source, cornerX, cornerY, flipX, flipY);
  } else {
    drawCore(b.source, b.dx, glY, flipX, flipY);
  }
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runBlitAbout(const BlitAboutArgs& b, bool flipX, bool flipY) {
  // Either zoom at zero, or no opacity, draws nothing.
  if (b.zoomX == 0.0f || b.zoomY == 0.0f || b.alpha <= 0.0f) return;
  const float screenH = screenHeight();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL applies the last matrix first. Each vertex is therefore moved so the about point is the
  // origin, then scaled, turned, and moved back.
  glTranslatef(b.aboutX, screenH - b.aboutY, 0.0f);
  glRotatef(b.angleDeg, 0.0f, 0.0f, 1.0f);
  glScalef(b.zoomX, b.zoomY, 1.0f);
  glTranslatef(-b.aboutX, -(screenH - b.aboutY), 0.0f);
  useBlending(true, b.alpha);
  drawCore(b.source, b.dx, screenH - b.dy, flipX, flipY);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runTexturedQuad(const TexturedQuadArgs& q) {
  // Also skipped while the picture has no size, which the scale below would divide by.
  if (q.alpha <= 0.0f || imageWidth <= 0.0f || imageHeight <= 0.0f) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(q.dx + q.width * 0.5f, screenHeight() - (q.dy + q.height * 0.5f), 0.0f);
  glRotatef(q.angleDeg, 0.0f, 0.0f, 1.0f);
  // Scales the whole image to the requested size: a 64 x 32 image drawn 128 x 32 scales by (2, 1).
  // The image is drawn centred on the origin, which sits at the rectangle's centre.
  glScalef(q.width / imageWidth, q.height / imageHeight, 1.0f);
  useBlending(true, q.alpha);
  drawCore({0.0f, 0.0f, imageWidth, imageHeight}, -imageWidth * 0.5f, imageHeight * 0.5f, false,
           false);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runBlitToQuad(const QuadArgs& q) {
  float s1 = q.source.x1, s2 = q.source.x2, t1 = q.source.y1, t2 = q.source.y2;
  // Uses the same coordinate scaling as emitQuad.
  if (target == GL_TEXTURE_2D) {
    const float tw = textureWidth > 0 ? textureWidth : 1.0f;
    const float th = textureHeight > 0 ? textureHeight : 1.0f;
    s1 /= tw, s2 /= tw, t1 /= th, t2 /= th;
  }
  const float screenH = screenHeight();
  useBlending(true, 1.0f);
  countDrawCall();
  // Corner i of the quad gets texel corner i: the source's top-left, top-right, bottom-right and
  // bottom-left.
  const float texels[4][2] = {{s1, t1}, {s2, t1}, {s2, t2}, {s1, t2}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(texels[i][0], texels[i][1]);
    // Each corner's y is flipped on its own, so any quadrilateral keeps its shape.
    glVertex2f(q.corners[i].x, screenH - q.corners[i].y);
  }
  glEnd();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runFilledRect(const FilledRectArgs& r) {
  disableTexturing();
  const Colour& c = r.colour;
  // Opaque fills skip blending; translucent fills use ordinary alpha blending, whatever the
  // picture's blend mode is.
  if (c.a == 1.0f) {
    glDisable(GL_BLEND);
    glColor3f(c.r, c.g, c.b);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(c.r, c.g, c.b, c.a);
  }
  const float screenH = screenHeight();
  // Edges are cut to whole pixels after flipping: a y1 of 10.7 on a 480-high frame gives 469.3,
  // then 469.
  const float left = static_cast<float>(static_cast<int>(r.x1));
  const float right = static_cast<float>(static_cast<int>(r.x2));
  const float top = static_cast<float>(static_cast<int>(screenH - r.y1));
  const float bottom = static_cast<float>(static_cast<int>(screenH - r.y2));
  countDrawCall();
  glBegin(GL_QUADS);
  glVertex2f(left, top);
  glVertex2f(right, top);
  glVertex2f(right, bottom);
  glVertex2f(left, bottom);
  glEnd();
  // Leaves blending off for whatever draws next.
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PictureGL::runPixel(const PixelArgs& p) {
  disableTexturing();
  glEnable(GL_BLEND);
  // A pixel uses the picture's own blend factors.
  glBlendFunc(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst));
  glColor4f(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
  // Placed at the pixel's centre: a point on a pixel corner could land on either neighbour.
  countDrawCall();
  glBegin(GL_POINTS);
  glVertex2f(p.x + 0.5f, screenHeight() - p.y - 0.5f);
  glEnd();
  glDisable(GL_BLEND);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  forgetBoundTexture();
}

// Each copy of the source as a quad of its own, cut to the screen rectangle; or, under the plain
// view where the frame has a framebuffer of its own, copied into the frame.
void PictureGL::runTiledBlit(const TiledBlitArgs& t, bool plainView) {
  const int sx = static_cast<int>(t.source.x1), sy = static_cast<int>(t.source.y1);
  const int w = static_cast<int>(t.source.x2) - sx, h = static_cast<int>(t.source.y2) - sy;
  // A source rectangle with no area, or one reaching outside the picture, draws nothing.
  if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || static_cast<float>(sx + w) > imageWidth ||
      static_cast<float>(sy + h) > imageHeight) {
    return;
  }
  if (plainView && copyTilesToFrame(t, sx, sy, w, h)) return;
  useBlending(false, 1.0f);
  const float screenH = screenHeight();
  glBegin(GL_QUADS);
  // Tiles are laid from the rectangle's top-left corner, and the last row and column are cut. For
  // example, 100 pixels across with 32-wide tiles gives tiles at 0, 32, 64 and 96, the last one 4
  // pixels wide.
  for (float y = t.y1; y < t.y2; y += static_cast<float>(h)) {
    const float rows = std::min(static_cast<float>(h), t.y2 - y);
    for (float x = t.x1; x < t.x2; x += static_cast<float>(w)) {
      const float columns = std::min(static_cast<float>(w), t.x2 - x);
      // A cut tile shows the source's left and top part, as the tiling rule requires.
      emitQuad({t.source.x1, t.source.y1, t.source.x1 + columns, t.source.y1 + rows}, x,
               screenH - y, false, false);
    }
  }
  glEnd();
}

// A pixel-for-pixel copy of the same texels, which a quad drawn without blending, unmodulated
// and sampled at the nearest texel also shows; framebuffer copies leave out the drawing's
// per-pixel work. Honours the scissor box the frame's drawing is cut to. False when the copy
// cannot stand in for the quads (no framebuffer frame, filtered or tinted texels).
bool PictureGL::copyTilesToFrame(const TiledBlitArgs& t, int sx, int sy, int w, int h) {
  // A texel-for-texel copy is only possible from an unfiltered, unmodulated 2-D texture into a
  // frame whose rows run from the top.
  if (!frameRowsFromTop() || smoothFiltering || modulate || target != GL_TEXTURE_2D) return false;
  // The rectangle is cut to the frame first, then to the scissor box.
  int x1 = std::max(static_cast<int>(t.x1), 0), y1 = std::max(static_cast<int>(t.y1), 0);
  int x2 = std::min(static_cast<int>(t.x2), frameWidth());
  int y2 = std::min(static_cast<int>(t.y2), frameHeight());
  const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  if (scissored) {
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);  // rows from the top, as the frame's are
    x1 = std::max(x1, box[0]), y1 = std::max(y1, box[1]);
    x2 = std::min(x2, box[0] + box[2]), y2 = std::min(y2, box[1] + box[3]);
  }
  // Nothing left to show counts as done, since drawing quads would show nothing either.
  if (x2 <= x1 || y2 <= y1) return true;
  GLint frameBuffer = 0;
  // Saved so the frame's read framebuffer can be bound again afterwards.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &frameBuffer);
  // The framebuffer that reads the texture is made on first use and kept for later copies.
  if (copySource == 0) {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, name);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, textureId, 0);
    copySource = name;
    // An incomplete framebuffer cannot be read. The old binding is restored, the framebuffer is
    // deleted, and the quads are drawn instead.
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
      dropCopySource();
      return false;
    }
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copySource);
  }
  // The rectangle is already cut to the box, so the test is paused for the copies and turned back
  // on after them.
  if (scissored) glDisable(GL_SCISSOR_TEST);
  // The tiles that reach the part to draw, each cut to it.
  const int firstColumn = (x1 - static_cast<int>(t.x1)) / w;
  const int firstRow = (y1 - static_cast<int>(t.y1)) / h;
  for (int ty = static_cast<int>(t.y1) + firstRow * h; ty < y2; ty += h) {
    const int top = std::max(ty, y1), bottom = std::min(ty + h, y2);
    for (int tx = static_cast<int>(t.x1) + firstColumn * w; tx < x2; tx += w) {
      const int left = std::max(tx, x1), right = std::min(tx + w, x2);
      const int fromX = sx + left - tx, fromY = sy + top - ty;
      countDrawCall();
      // With equal source and destination sizes and GL_NEAREST, texels are copied one for one.
      glBlitFramebuffer(fromX, fromY, fromX + right - left, fromY + bottom - top, left, top, right,
                        bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
  }
  if (scissored) glEnable(GL_SCISSOR_TEST);
  // Rebinds the read framebuffer that was bound before the copies.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
  return true;
}
