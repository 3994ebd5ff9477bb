/*
 * Looks up each framebuffer-object entry point through SDL and fills one static table, whose
 * available flag is true only when every lookup returned a non-null pointer.
 */
#include "media/window/gl_framebuffer.h"

#include <SDL.h>

namespace {

template <typename Function>
void lookUp(Function& slot, const char* name, bool& allFound) {
  // A missing name leaves its slot null and clears allFound; the remaining lookups still run.
  slot = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
  if (slot == nullptr) allFound = false;
}

}  // namespace

const GlFramebufferApi& loadGlFramebufferApi() {
  // The same table is refilled on every call and returned by reference, so a context must be
  // current each time.
  static GlFramebufferApi api;
  bool all = true;
  lookUp(api.genFramebuffers, "glGenFramebuffers", all);
  lookUp(api.deleteFramebuffers, "glDeleteFramebuffers", all);
  lookUp(api.bindFramebuffer, "glBindFramebuffer", all);
  lookUp(api.checkFramebufferStatus, "glCheckFramebufferStatus", all);
  lookUp(api.genRenderbuffers, "glGenRenderbuffers", all);
  lookUp(api.deleteRenderbuffers, "glDeleteRenderbuffers", all);
  lookUp(api.bindRenderbuffer, "glBindRenderbuffer", all);
  lookUp(api.renderbufferStorage, "glRenderbufferStorage", all);
  lookUp(api.framebufferRenderbuffer, "glFramebufferRenderbuffer", all);
  lookUp(api.framebufferTexture2D, "glFramebufferTexture2D", all);
  lookUp(api.blitFramebuffer, "glBlitFramebuffer", all);
  api.available = all;
  return api;
}
