// What the game's keys read from gamepads: which controls stand for which key, pads added and
// removed, and the arrows' repeat.
#include "media/input/pad_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Records the changes as text: "E+" Enter pressed, "L-" Left let go, and so on.
struct ChangeLog {
  std::string text;
  // The callback appends to this same object's text through the captured this, so every change
  // PadKeys reports lands in the log in the order it was made.
  PadKeys keys{[this](PadKey key, bool down) {
    // Indexed by the PadKey's integer value, so the letters must follow PadKey's order, one letter
    // per key.
    static const char kNames[] = "LUDREXu";
    // The space separates changes, so a single call that causes two changes reads as, for example,
    // "L+ R-".
    if (!text.empty()) text += ' ';
    text += kNames[static_cast<int>(key)];
    text += down ? '+' : '-';
  }};
  // Returns the text and empties it, so each step checks only the changes it caused itself.
  std::string take() {
    std::string taken = text;
    text.clear();
    return taken;
  }
};

// Two buttons can stand for one key: B and Start both give X, and X and Y both give u. Back and
// the left shoulder give nothing.
TEST(PadKeysTest, ButtonsStandForTheirKeys) {
  struct Case {
    int button;
    const char* changes;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "L+ L-"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "U+ U-"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D+ D-"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "R+ R-"},
      {SDL_CONTROLLER_BUTTON_A, "E+ E-"},         {SDL_CONTROLLER_BUTTON_B, "X+ X-"},
      {SDL_CONTROLLER_BUTTON_START, "X+ X-"},     {SDL_CONTROLLER_BUTTON_X, "u+ u-"},
      {SDL_CONTROLLER_BUTTON_Y, "u+ u-"},         {SDL_CONTROLLER_BUTTON_BACK, ""},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
  };
  for (const Case& c : cases) {
    ChangeLog log;
    log.keys.button(1, c.button, true, 0);
    log.keys.button(1, c.button, false, 10);
    EXPECT_EQ(log.take(), c.changes) << c.button;
  }
}

// A key goes down on its first holder and up only when the last holder lets go, counted across
// buttons, sticks and pads.
TEST(PadKeysTest, AKeyIsHeldWhileAnyControlOfAnyPadHoldsIt) {
  ChangeLog log;
  log.keys.button(1, SDL_CONTROLLER_BUTTON_B, true, 0);
  log.keys.button(1, SDL_CONTROLLER_BUTTON_START, true, 0);
  // Start still holds X, so letting go of B reports nothing.
  log.keys.button(1, SDL_CONTROLLER_BUTTON_B, false, 0);
  EXPECT_EQ(log.take(), "X+");
  log.keys.button(1, SDL_CONTROLLER_BUTTON_START, false, 0);
  EXPECT_EQ(log.take(), "X-");

  log.keys.button(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true, 0);
  // Pad 2's stick at -30000 is well past the press point, but up is already held by pad 1's d-pad,
  // so no second U+ is reported.
  log.keys.axis(2, SDL_CONTROLLER_AXIS_LEFTY, -30000, 0);
  EXPECT_EQ(log.take(), "U+");
  // Removing a pad drops its holds as if they were released; up stays down here because pad 2
  // still holds it.
  log.keys.remove(1, 0);  // pulled out with its d-pad held
  EXPECT_EQ(log.take(), "");
  log.keys.remove(2, 0);
  EXPECT_EQ(log.take(), "U-");
}

// The stick presses past 15000 and releases only below 12000: -16000 presses left and -12000 still
// holds it, while -11999 lets go. A swing from full right to full left reports the new press
// before the old release. The right stick and the trigger give nothing.
TEST(PadKeysTest, TheLeftStickLeansPastAPointAndComesBackPastALowerOne) {
  ChangeLog log;
  struct Step {
    int axis, value;
    const char* changes;
  } steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -15000, ""},      {SDL_CONTROLLER_AXIS_LEFTX, -16000, "L+"},
      {SDL_CONTROLLER_AXIS_LEFTX, -12000, ""},      {SDL_CONTROLLER_AXIS_LEFTX, -11999, "L-"},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "R+"},     {SDL_CONTROLLER_AXIS_LEFTX, -32768, "L+ R-"},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, "L-"},         {SDL_CONTROLLER_AXIS_LEFTY, 20000, "D+"},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, "U+ D-"}, {SDL_CONTROLLER_AXIS_RIGHTX, -32768, ""},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, ""}, {SDL_CONTROLLER_AXIS_LEFTY, 0, "U-"},
  };
  for (const Step& s : steps) {
    log.keys.axis(3, s.axis, s.value, 0);
    EXPECT_EQ(log.take(), s.changes) << s.axis << " " << s.value;
  }
}

// Only arrows repeat, and each repeat is reported as a release followed by a press. From the press
// at 1000, the first repeat is due at 1400, then 120 later at 1520. The call at 1700 comes after
// the next one was due at 1640 and still gives a single repeat, not one for each missed step.
TEST(PadKeysTest, HeldArrowsRepeatAfterADelayAndOtherKeysDoNot) {
  ChangeLog log;
  log.keys.button(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 1000);
  log.keys.button(1, SDL_CONTROLLER_BUTTON_A, true, 1000);
  EXPECT_EQ(log.take(), "R+ E+");
  struct Step {
    uint32_t at;
    const char* changes;
  } steps[] = {
      {1399, ""}, {1400, "R- R+"}, {1519, ""}, {1520, "R- R+"}, {1700, "R- R+"}, {1710, ""},
  };
  for (const Step& s : steps) {
    log.keys.repeat(s.at);
    EXPECT_EQ(log.take(), s.changes) << s.at;
  }
  // After the release at 1750, even a much later repeat call reports nothing, so the log holds
  // only the button's own R-.
  log.keys.button(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 1750);
  log.keys.repeat(5000);
  EXPECT_EQ(log.take(), "R-");
}

}  // namespace
