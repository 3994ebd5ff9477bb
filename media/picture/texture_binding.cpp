/*
 * Keeps the picture layer's process-wide GL texture state: the last bound texture name, a running
 * count of binds, and whether the rectangle target is on. The rectangle target is switched off
 * before 2-D texturing is turned back on.
 */
#include "media/picture/texture_binding.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {
// Starts at -1 (unknown) so the first textured draw always binds; forgetBoundTexture and
// disableTexturing put it back to -1.
int boundTexture = -1;
uint64_t bindCount = 0;
// Whether the layer left the rectangle target enabled.
bool rectangleTargetEnabled = false;
}  // namespace

void forgetBoundTexture() {
  boundTexture = -1;
}
int boundTextureId() {
  return boundTexture;
}
void rememberBoundTexture(int texture) {
  boundTexture = texture;
}

void enableTextureTarget(unsigned target) {
  if (target == GL_TEXTURE_RECTANGLE_ARB) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    rectangleTargetEnabled = true;
  } else {
    if (rectangleTargetEnabled) {
      glDisable(GL_TEXTURE_RECTANGLE_ARB);
      rectangleTargetEnabled = false;
    }
    glEnable(GL_TEXTURE_2D);
  }
}

void disableTexturing() {
  glDisable(GL_TEXTURE_2D);
  if (rectangleTargetEnabled) {
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    rectangleTargetEnabled = false;
  }
  forgetBoundTexture();
}

uint64_t textureBindCount() {
  return bindCount;
}
void countTextureBind() {
  ++bindCount;
}
