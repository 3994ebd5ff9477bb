#pragma once

// A mixing desk for a music loop: mono voices are placed at a frame, panned and sent to a room
// and an echo, and everything that runs past the end of the loop wraps around to its start.

#include <vector>

#include "tools/audio/dsp.h"

namespace audiogen {

struct EchoSettings {
  size_t delayFrames = 10000;
  float feedback = 0.3f;
  float level = 0.3f;
};

class LoopMix {
 public:
  explicit LoopMix(size_t frames);

  size_t frames() const { return dry_.frames(); }

  // pan -1 (left) .. 1 (right), constant power; the sends are the share that goes to the room
  // and to the echo. start may lie anywhere; it is taken modulo the loop length.
  void add(size_t start, const std::vector<float>& voice, float gain, float pan, float reverbSend,
           float echoSend);

  // The finished loop: dry voices plus the looped room and echo, scaled to `peak`.
  StereoBuffer mixdown(const Reverb& reverb, float reverbWet, const EchoSettings& echo,
                       float peak) const;

 private:
  StereoBuffer dry_;
  StereoBuffer reverbSend_;
  StereoBuffer echoSend_;
};

}  // namespace audiogen
