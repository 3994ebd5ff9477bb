#include "media/input/input.h"

#include <SDL.h>

#include <cmath>

namespace {

class SdlInput : public InputSource {
 public:
  bool keyDown(KeyId id) override {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    int code = platformCodeForKey(id);
    return code > 0 && code < count && state[code] != 0;
  }
  int pointerX() override { return toGame(windowPointer().first, offsetX); }
  int pointerY() override { return toGame(windowPointer().second, offsetY); }
  bool leftButtonDown() override {
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  }
  void pump() override {
    SDL_PumpEvents();
    SDL_Delay(1);
  }

  float offsetX = 0, offsetY = 0, scale = 1;

 private:
  static std::pair<int, int> windowPointer() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return {x, y};
  }
  int toGame(int windowPixel, float offset) const {
    return static_cast<int>(std::floor((static_cast<float>(windowPixel) - offset) / scale));
  }
};

SdlInput sdlInput;
InputSource* source = &sdlInput;

}  // namespace

void ScriptedInput::pump() {
  button = false;
  for (bool& key : keys) key = false;
}

void setInputSource(InputSource* newSource) { source = newSource != nullptr ? newSource : &sdlInput; }

void setPointerMapping(float offsetX, float offsetY, float scale) {
  sdlInput.offsetX = offsetX;
  sdlInput.offsetY = offsetY;
  sdlInput.scale = scale > 0 ? scale : 1;
}

void initInput() {
  // SDL keeps the keyboard state itself; make sure a key held while the window appeared does not
  // count as pressed.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ResetKeyboard();
}

bool isKeyDown(KeyId id) { return source->keyDown(id); }

void waitKeyRelease(KeyId id) {
  while (source->keyDown(id)) source->pump();
}

int getMouseX() { return source->pointerX(); }
int getMouseY() { return source->pointerY(); }
bool isMouseButtonDown() { return source->leftButtonDown(); }

void showCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(SDL_ENABLE);
}

void hideCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(SDL_DISABLE);
}

const unsigned char* softwareCursorPixels() {
  static const char* const kRows[16] = {
      "WW..............", "WBW.............", "WBBW............", "WBBBW...........",
      "WBBBBW..........", "WBBBBBW.........", "WBBBBBBW........", "WBBBBBBBW.......",
      "WBBBBBBBBW......", "WBBBBBBBW.......", "WBBBBBWW........", "WBBBBBW.........",
      "WBBWBW..........", "WBW.W...........", "WW..............", "................",
  };
  static unsigned char pixels[16 * 16 * 4];
  static bool made = false;
  if (!made) {
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 16; ++col) {
        unsigned char* p = pixels + (row * 16 + col) * 4;
        char c = kRows[row][col];
        unsigned char shade = c == 'W' ? 255 : 0;
        p[0] = p[1] = p[2] = shade;
        p[3] = c == '.' ? 0 : 255;
      }
    }
    made = true;
  }
  return pixels;
}
