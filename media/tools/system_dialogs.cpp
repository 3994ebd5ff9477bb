#include "media/tools/system_dialogs.h"

#include <SDL.h>

#include <cstdio>

void showMessageBox(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, SDL_GL_GetCurrentWindow());
}

namespace {
UrlOpener urlOpener = nullptr;
}  // namespace

void setUrlOpenerForTesting(UrlOpener opener) {
  urlOpener = opener;
}

void openUrl(const char* url, bool maximised) {
  if (urlOpener != nullptr) return urlOpener(url, maximised);
  // SDL_OpenURL starts the desktop's opener (xdg-open) as a separate process and returns.
  SDL_OpenURL(url);
}

const char* lastPlatformError() {
  return SDL_GetError();
}
