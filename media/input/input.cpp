/*
 * Feeds SDL's keyboard, mouse and game-controller events into an InputSampler, so that each frame
 * reads one settled state, and answers every public query through the installed InputSource, which
 * is the SDL adapter unless a test installs another. Events reach the sampler either from the
 * adapter's own filtered reads of the queue or, when a window installs a delivery callback, from
 * that window's loop calling recordInputEvent. Gamepad presses go through PadKeys, which hands
 * them back as extra sampler controls numbered after the scancodes, so keyboard and pad share one
 * sample. initInput clears held state first, sampleInput runs once a frame, and a pointer override
 * outranks every source.
 */
#include "media/input/input.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <utility>

#include "media/input/input_events.h"
#include "media/input/input_sampler.h"
#include "media/input/pad_keys.h"

namespace {

// The sampled state of SDL's input events: keys by scancode, the left button as the sampler's
// button.
class SdlInput : public InputSource {
 public:
  // A key reads as held when either its keyboard scancode or the gamepad control standing for it
  // is held in the sample.
  bool keyDown(KeyId id) override {
    return sampler.down(platformCodeForKey(id)) || sampler.down(padControl(id));
  }
  int pointerX() override { return toGame(sampledPointer().first, offsetX); }
  int pointerY() override { return toGame(sampledPointer().second, offsetY); }
  bool leftButtonDown() override { return sampler.down(InputSampler::kButton); }
  // The short sleep keeps a busy wait on keyDownNow from spinning the processor while no event
  // arrives.
  void pump() override {
    takeEvents();
    SDL_Delay(1);
  }
  void takeSample() override {
    takeEvents();
    // Pad repeats are generated before sampling, so an arrow whose delay has passed adds its
    // release and press to this sample's queue.
    padKeys.repeat(SDL_GetTicks());
    sampler.sample();
  }
  bool keyDownNow(KeyId id) override {
    return sampler.downNow(platformCodeForKey(id)) || sampler.downNow(padControl(id));
  }
  void settleKey(KeyId id) override {
    sampler.settle(platformCodeForKey(id));
    sampler.settle(padControl(id));
  }

  void record(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat events are skipped, so a held key stays one press.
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
      case SDL_CONTROLLERDEVICEADDED:
        openPad(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        closePad(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        padKeys.button(event.cbutton.which, event.cbutton.button,
                       event.type == SDL_CONTROLLERBUTTONDOWN, SDL_GetTicks());
        break;
      case SDL_CONTROLLERAXISMOTION:
        padKeys.axis(event.caxis.which, event.caxis.axis, event.caxis.value, SDL_GetTicks());
        break;
      default:
        break;
    }
  }

  // Gamepads are opened as SDL reports them (also those present at start) and stay open for the
  // run, across windows.
  void startPads() {
    // Once the subsystem is up, SDL queues an added event for each pad already connected, which
    // record passes to openPad.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void reset() {
    sampler.reset();
    padKeys.clear();
  }

  float offsetX = 0, offsetY = 0, scale = 1;
  void (*deliver)(void*) = nullptr;
  void* deliverOwner = nullptr;

 private:
  void takeEvents() {
    // Without an events subsystem there is nothing to read, and the sample stays as it was.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    if (deliver != nullptr) {
      deliver(deliverOwner);
      return;
    }
    SDL_PumpEvents();
    SDL_Event events[32];
    // Only the key, mouse and controller ranges are taken, in batches of 32 until each range is
    // empty; every other event stays queued for the window.
    for (auto range : {std::pair{SDL_KEYDOWN, SDL_KEYUP},
                       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP},
                       {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMOVED}}) {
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
    // floor keeps pixels in the letterbox left of or above the picture negative: with offset 128
    // and scale 1.5, window pixel 428 gives 200, and pixel 127 gives -1 where truncation would
    // give 0.
    return static_cast<int>(std::floor((static_cast<float>(windowPixel) - offset) / scale));
  }

  // The sampler's controls past the scancodes stand for the keys the gamepads press.
  static int padControl(KeyId id) {
    PadKey key = PadKey::Count;
    switch (id) {
      case Key::Left:
        key = PadKey::Left;
        break;
      case Key::Up:
        key = PadKey::Up;
        break;
      case Key::Down:
        key = PadKey::Down;
        break;
      case Key::Right:
        key = PadKey::Right;
        break;
      case Key::Enter:
        key = PadKey::Enter;
        break;
      case Key::Escape:
        key = PadKey::Escape;
        break;
      case kUndoKey:
        key = PadKey::U;
        break;
      default:
        // Keys no pad stands for get -1, which the sampler treats as never held.
        return -1;
    }
    return kFirstPadControl + static_cast<int>(key);
  }

  void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad instance already open is not opened a second time.
    if (pads.count(id) != 0) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads[id] = pad;
  }

  void closePad(SDL_JoystickID id) {
    auto found = pads.find(id);
    if (found == pads.end()) return;
    SDL_GameControllerClose(found->second);
    pads.erase(found);
    // Dropping the pad from PadKeys releases whatever it held, so no arrow stays held after it is
    // unplugged.
    padKeys.remove(id, SDL_GetTicks());
  }

  // 25 + 20 = 45, the id whose table row holds the U scancode.
  static constexpr KeyId kUndoKey = Key::A + ('U' - 'A');
  static constexpr int kFirstPadControl = SDL_NUM_SCANCODES;
  // Pad controls must end at or below kButton, or the last pad key would share the mouse button's
  // slot.
  static_assert(kFirstPadControl + static_cast<int>(PadKey::Count) <= InputSampler::kButton);

  InputSampler sampler;
  PadKeys padKeys{[this](PadKey key, bool down) {
    sampler.change(kFirstPadControl + static_cast<int>(key), down);
  }};
  std::map<SDL_JoystickID, SDL_GameController*> pads;
};

SdlInput sdlInput;
InputSource* source = &sdlInput;

}  // namespace

void ScriptedInput::pump() {
  button = false;
  // Letting go of everything lets a waitKeyRelease on the scripted source end after one pump.
  for (bool& key : keys) key = false;
}

void setInputSource(InputSource* newSource) {
  source = newSource != nullptr ? newSource : &sdlInput;
}

void setPointerMapping(float offsetX, float offsetY, float scale) {
  sdlInput.offsetX = offsetX;
  sdlInput.offsetY = offsetY;
  // A scale of zero or less is replaced by 1, so toGame never divides by zero or mirrors the
  // pointer.
  sdlInput.scale = scale > 0 ? scale : 1;
}

void recordInputEvent(const SDL_Event& event) {
  sdlInput.record(event);
}

void setEventDelivery(void (*deliver)(void* owner), void* owner) {
  // A different owner cannot replace an installed delivery; the owner that installed it can.
  if (sdlInput.deliver != nullptr && sdlInput.deliverOwner != owner) return;
  sdlInput.deliver = deliver;
  sdlInput.deliverOwner = owner;
}

void clearEventDelivery(void* owner) {
  // Only the owner that installed the delivery can remove it.
  if (sdlInput.deliverOwner != owner) return;
  sdlInput.deliver = nullptr;
  sdlInput.deliverOwner = nullptr;
}

void initInput() {
  // Nothing counts as held when the window appears: presses still queued from before are
  // dropped and SDL's own keyboard state is cleared too.
  sdlInput.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    // Pads and the flushes are touched only once video is initialised.
    sdlInput.startPads();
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
  // Settling drops the changes queued during the wait, so the released key does not come back as a
  // fresh press in the next sample.
  source->settleKey(id);
}

namespace {
struct PointerOverride {
  bool on = false;
  int x = 0;
  int y = 0;
  bool down = false;
} pointerOverride;
}  // namespace

void overridePointer(int x, int y, bool down) {
  pointerOverride = {true, x, y, down};
}
void clearPointerOverride() {
  pointerOverride.on = false;
}

int getMouseX() {
  // While the override is on it answers for position and button, whatever source is installed.
  return pointerOverride.on ? pointerOverride.x : source->pointerX();
}
int getMouseY() {
  return pointerOverride.on ? pointerOverride.y : source->pointerY();
}
bool isMouseButtonDown() {
  return pointerOverride.on ? pointerOverride.down : source->leftButtonDown();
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
  // The pixels are built on the first call and kept in a static buffer, so every call returns the
  // same pointer.
  if (!made) {
    for (int row = 0; row < 16; ++row) {
      for (int col = 0; col < 16; ++col) {
        unsigned char* p = pixels + (row * 16 + col) * 4;
        char c = kRows[row][col];
        // 'W' becomes opaque white, 'B' opaque black, and '.' fully transparent black.
        unsigned char shade = c == 'W' ? 255 : 0;
        p[0] = p[1] = p[2] = shade;
        p[3] = c == '.' ? 0 : 255;
      }
    }
    made = true;
  }
  return pixels;
}
