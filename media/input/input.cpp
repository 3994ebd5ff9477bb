#include "media/input/input.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "media/input/input_events.h"
#include "media/input/input_sampler.h"

namespace {

// The sampled state of SDL's input events: keys by scancode, the left button as the sampler's
// button.
class SdlInput : public InputSource {
 public:
  bool keyDown(KeyId id) override { return sampler.down(platformCodeForKey(id)); }
  int pointerX() override { return toGame(sampledPointer().first, offsetX); }
  int pointerY() override { return toGame(sampledPointer().second, offsetY); }
  bool leftButtonDown() override { return sampler.down(InputSampler::kButton); }
  void pump() override {
    takeEvents();
    SDL_Delay(1);
  }
  void takeSample() override {
    takeEvents();
    sampler.sample();
  }
  bool keyDownNow(KeyId id) override { return sampler.downNow(platformCodeForKey(id)); }
  void settleKey(KeyId id) override { sampler.settle(platformCodeForKey(id)); }

  void record(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (event.key.repeat == 0) {
          sampler.change(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
          sampler.changeButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
        } else {
          sampler.move(event.button.x, event.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        sampler.move(event.motion.x, event.motion.y);
        break;
      default:
        break;
    }
  }

  void reset() { sampler.reset(); }

  float offsetX = 0, offsetY = 0, scale = 1;
  void (*deliver)(void*) = nullptr;
  void* deliverOwner = nullptr;

 private:
  void takeEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    if (deliver != nullptr) {
      deliver(deliverOwner);
      return;
    }
    SDL_PumpEvents();
    SDL_Event events[32];
    for (auto range : {std::pair{SDL_KEYDOWN, SDL_KEYUP}, {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}}) {
      int count = 0;
      while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, range.first, range.second)) > 0) {
        for (int i = 0; i < count; ++i) record(events[i]);
      }
    }
  }
  // Until the first pointer event the pointer is wherever SDL last saw it.
  std::pair<int, int> sampledPointer() const {
    if (sampler.knowsPointer()) return {sampler.x(), sampler.y()};
    int x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_GetMouseState(&x, &y);
    return {x, y};
  }
  int toGame(int windowPixel, float offset) const {
    return static_cast<int>(std::floor((static_cast<float>(windowPixel) - offset) / scale));
  }

  InputSampler sampler;
};

SdlInput sdlInput;
InputSource* source = &sdlInput;

}  // namespace

void ScriptedInput::pump() {
  button = false;
  for (bool& key : keys) key = false;
}

void setInputSource(InputSource* newSource) {
  source = newSource != nullptr ? newSource : &sdlInput;
}

void setPointerMapping(float offsetX, float offsetY, float scale) {
  sdlInput.offsetX = offsetX;
  sdlInput.offsetY = offsetY;
  sdlInput.scale = scale > 0 ? scale : 1;
}

void recordInputEvent(const SDL_Event& event) {
  sdlInput.record(event);
}

void setEventDelivery(void (*deliver)(void* owner), void* owner) {
  if (sdlInput.deliver != nullptr && sdlInput.deliverOwner != owner) return;
  sdlInput.deliver = deliver;
  sdlInput.deliverOwner = owner;
}

void clearEventDelivery(void* owner) {
  if (sdlInput.deliverOwner != owner) return;
  sdlInput.deliver = nullptr;
  sdlInput.deliverOwner = nullptr;
}

void initInput() {
  // Nothing counts as held when the window appears: presses still queued from before are
  // dropped and SDL's own keyboard state is cleared too.
  sdlInput.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP);
    SDL_ResetKeyboard();
  }
}

void sampleInput() {
  source->takeSample();
}

bool isKeyDown(KeyId id) {
  return source->keyDown(id);
}

void waitKeyRelease(KeyId id) {
  while (source->keyDownNow(id)) source->pump();
  source->settleKey(id);
}

int getMouseX() {
  return source->pointerX();
}
int getMouseY() {
  return source->pointerY();
}
bool isMouseButtonDown() {
  return source->leftButtonDown();
}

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
