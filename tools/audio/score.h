#pragma once

// Reading the small text notation the music is written in.

#include <string>
#include <vector>

namespace audiogen {

// A chord: its root as a MIDI note in the octave from C3 and its tones as intervals above it.
struct Chord {
  int root = 48;
  std::vector<int> intervals;
};

// One chord name such as "F", "Dm", "Bb", "C7", "Gm7", "Fmaj7" or "Gsus4". Throws
// std::invalid_argument on anything else.
Chord parseChord(const std::string& name);

// Chords bar by bar: bars separated by '|', one or two chords a bar (two share it equally).
// Returns one chord per half bar.
std::vector<Chord> parseChordChart(const std::string& chart);

// A note of a melody: start and length in steps of the grid, MIDI pitch.
struct MelodyNote {
  int step = 0;
  int length = 1;
  int midi = 60;
};

// A melody on a grid: every token is one step: a note name starts a note, '-' holds the one
// before, '.' is a rest. '|' marks bars and is only checked: each bar must have stepsPerBar
// steps. Throws std::invalid_argument on a malformed token or bar.
std::vector<MelodyNote> parseMelody(const std::string& text, int stepsPerBar);

}  // namespace audiogen
