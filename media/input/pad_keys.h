#pragma once

#include <cstdint>
#include <functional>
#include <map>

// The keys a gamepad stands in for: its d-pad and left stick are the arrows, A is Enter, B and
// Start are Escape, X and Y are the U key.
enum class PadKey { Left, Up, Down, Right, Enter, Escape, U, Count };

// What the game's keys read from any number of gamepads, each known by an id: a key is held while
// any pad holds it by any of its controls, and an arrow held on a pad repeats (let go and pressed
// again) after a first delay, then at a steady pace, as a keyboard's arrows do.
class PadKeys {
 public:
  static constexpr uint32_t kRepeatDelayMs = 400;
  static constexpr uint32_t kRepeatEveryMs = 120;
  // How far the stick must lean to press its arrow, and come back to let go (of 32767).
  static constexpr int kStickPress = 16000;
  static constexpr int kStickRelease = 12000;

  // Receives every change of a key: pressed (true) or let go.
  explicit PadKeys(std::function<void(PadKey, bool)> onChange) : onChange(std::move(onChange)) {}

  // A pad's button went down or up (SDL's game controller numbering).
  void button(int pad, int button, bool down, uint32_t nowMs);
  // A pad's axis moved (SDL's game controller numbering; only the left stick counts).
  void axis(int pad, int axis, int value, uint32_t nowMs);
  // The pad is gone: whatever it held is let go.
  void remove(int pad, uint32_t nowMs);
  // Repeats the arrows held long enough.
  void repeat(uint32_t nowMs);
  void clear();

 private:
  struct Pad {
    unsigned buttons = 0;  // one bit a button held, by SDL's number
    unsigned stick = 0;    // one bit a PadKey, held by the stick
  };
  void update(uint32_t nowMs);

  std::function<void(PadKey, bool)> onChange;
  std::map<int, Pad> pads;
  unsigned held = 0;
  uint32_t nextRepeat[static_cast<int>(PadKey::Count)] = {};
};
