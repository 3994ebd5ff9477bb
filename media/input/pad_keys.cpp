/*
 * Turns gamepad button and left-stick events into presses and releases of the few keys a pad
 * stands in for, merged over every connected pad. Each event updates that pad's button or stick
 * bits, then update rebuilds the union across pads and reports through onChange only the keys
 * whose held state flipped. repeat, called each frame with the current time, replays held arrows
 * as a release followed by a press.
 */
#include "media/input/pad_keys.h"

#include <SDL.h>

namespace {

// Each PadKey owns one bit of the held masks, Left as bit 0 up to U as bit 6.
constexpr unsigned bit(PadKey key) {
  return 1u << static_cast<int>(key);
}

// The key a game-controller button stands for, or Count for none.
PadKey keyOfButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return PadKey::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return PadKey::Escape;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
      return PadKey::U;
    default:
      return PadKey::Count;
  }
}

bool repeats(PadKey key) {
  return key == PadKey::Left || key == PadKey::Up || key == PadKey::Down || key == PadKey::Right;
}

// The stick's lean on one axis as arrow bits, with the arrows already held kept until the stick
// comes back past the release point.
unsigned leanBits(int value, unsigned heldBits, PadKey negative, PadKey positive) {
  unsigned bits = 0;
  // Leaning to 16000 presses the arrow, but once held it stays until the value drops below 12000,
  // so a lean of 14000 keeps an arrow already pressed and does not press a new one.
  if (value <= -PadKeys::kStickPress ||
      ((heldBits & bit(negative)) != 0 && value <= -PadKeys::kStickRelease)) {
    bits |= bit(negative);
  }
  if (value >= PadKeys::kStickPress ||
      ((heldBits & bit(positive)) != 0 && value >= PadKeys::kStickRelease)) {
    bits |= bit(positive);
  }
  return bits;
}

}  // namespace

void PadKeys::button(int pad, int button, bool down, uint32_t nowMs) {
  // Unmapped buttons are dropped before their bit is set, which also keeps the shift to the
  // buttons the switch names.
  if (keyOfButton(button) == PadKey::Count) return;
  Pad& p = pads[pad];
  if (down) {
    p.buttons |= 1u << button;
  } else {
    p.buttons &= ~(1u << button);
  }
  update(nowMs);
}

void PadKeys::axis(int pad, int axis, int value, uint32_t nowMs) {
  Pad& p = pads[pad];
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    const unsigned mask = bit(PadKey::Left) | bit(PadKey::Right);
    p.stick = (p.stick & ~mask) | leanBits(value, p.stick, PadKey::Left, PadKey::Right);
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    const unsigned mask = bit(PadKey::Up) | bit(PadKey::Down);
    p.stick = (p.stick & ~mask) | leanBits(value, p.stick, PadKey::Up, PadKey::Down);
  } else {
    return;
  }
  update(nowMs);
}

void PadKeys::remove(int pad, uint32_t nowMs) {
  pads.erase(pad);
  update(nowMs);
}

void PadKeys::update(uint32_t nowMs) {
  unsigned now = 0;
  for (const auto& [id, p] : pads) {
    now |= p.stick;
    for (int b = 0; b < 32; ++b) {
      // Several buttons may map to one key, so B and Start held together still count as one
      // Escape.
      if ((p.buttons & (1u << b)) != 0) now |= bit(keyOfButton(b));
    }
  }
  for (int k = 0; k < static_cast<int>(PadKey::Count); ++k) {
    const PadKey key = static_cast<PadKey>(k);
    const bool was = (held & bit(key)) != 0;
    const bool is = (now & bit(key)) != 0;
    if (was == is) continue;
    // A fresh press schedules the first repeat: pressed at 1000 ms, it repeats at 1400, then every
    // 120 ms.
    if (is) nextRepeat[k] = nowMs + kRepeatDelayMs;
    onChange(key, is);
  }
  held = now;
}

void PadKeys::repeat(uint32_t nowMs) {
  for (int k = 0; k < static_cast<int>(PadKey::Count); ++k) {
    const PadKey key = static_cast<PadKey>(k);
    if ((held & bit(key)) == 0 || !repeats(key)) continue;
    // The signed difference keeps the comparison right when the millisecond counter wraps.
    if (static_cast<int32_t>(nowMs - nextRepeat[k]) < 0) continue;
    nextRepeat[k] = nowMs + kRepeatEveryMs;
    // Release then press: the sampler shows the release in one sample and the press in the next.
    onChange(key, false);
    onChange(key, true);
  }
}

void PadKeys::clear() {
  pads.clear();
  held = 0;
}
