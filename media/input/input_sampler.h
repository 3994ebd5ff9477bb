#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <deque>

// Turns the press and release events of the keys and the mouse button into one state a frame.
// The changes wait in the order they came; each sample takes them in that order up to the first
// one that would change a control it already changed, or press one after it took a release. So a
// press that began and ended between two frames still reads as down in one sample and up in the
// next, a second quick press shows in the samples after that, keys tapped one after another show
// one after another with a sample of neither between, and keys pressed together (a chord) show
// together. A press held over many frames reads as held.
//
// Keys are numbered 0..kButton-1 (the caller's choice: SDL scancodes); kButton is the mouse
// button. Pointer positions are kept as the events give them; mapping them is the caller's
// business.
class InputSampler {
 public:
  static constexpr int kControls = 520;
  static constexpr int kButton = kControls - 1;

  // A key went down (or up). Repeats of the state it already has are ignored (auto-repeat).
  void change(int control, bool down);
  // The button went down (or up) with the pointer at (x, y).
  void changeButton(bool down, int x, int y);
  void move(int x, int y);
  // Takes the next sample: what down(), x() and y() answer until the next one.
  void sample();
  // Forgets the control's changes not sampled yet: it reads as it is now.
  void settle(int control);
  // Back to nothing held and no pointer known.
  void reset();

  bool down(int control) const;
  // Held at this moment, whatever the sample says.
  bool downNow(int control) const;
  // Whether a pointer position arrived yet (from a move or a button event).
  bool knowsPointer() const { return pointerKnown; }
  // The pointer of the sample: where it was when the sampled button change happened while more
  // of the button's changes wait, else where it is now.
  int x() const { return sampledX; }
  int y() const { return sampledY; }

 private:
  struct Change {
    int control;
    bool down;
    int x, y;
  };
  struct Control {
    bool sampled = false;
    bool now = false;
    int waiting = 0;  // changes of this control in the queue
  };
  // A flood of changes (a stuck switch, a burst of events) is not replayed for ever: beyond this
  // many, the oldest are taken at once, unseen.
  static constexpr std::size_t kMaxWaiting = 64;

  void take(const Change& change);

  std::array<Control, kControls> controls{};
  std::deque<Change> waiting;
  bool pointerKnown = false;
  int nowX = 0, nowY = 0;
  int sampledX = 0, sampledY = 0;
};
