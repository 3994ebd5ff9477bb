#pragma once

#include <SDL.h>

// A gamepad made by SDL itself, with every button and axis of a game controller; the test sets
// its controls through its own handle. SDL reports it as plugged in at once; the game opens it
// when its event pump sees that.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Tessellix test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    if (device >= 0) handle = SDL_JoystickOpen(device);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return handle != nullptr; }
  void set(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0); }
  void lean(int axis, int value) {
    SDL_JoystickSetVirtualAxis(handle, axis, static_cast<Sint16>(value));
  }
  void unplug() {
    if (handle != nullptr) SDL_JoystickClose(handle);
    handle = nullptr;
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    device = -1;
  }

 private:
  int device = -1;
  SDL_Joystick* handle = nullptr;
};
