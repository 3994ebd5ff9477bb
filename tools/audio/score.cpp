/*
 * Parses the text notation for the music: a chord chart split by "|" into bars of one or two chord
 * names, and a melody of whitespace-separated tokens. parseChordChart always gives two chords a
 * bar by repeating a lone chord, and parseChord turns each name into a root in octave 3 plus
 * intervals for the kinds it accepts. parseMelody counts one step per token, checks every bar's
 * length, and joins "-" holds into the preceding note. Bad input throws std::invalid_argument.
 */
#include "tools/audio/score.h"

#include <sstream>
#include <stdexcept>

#include "tools/audio/dsp.h"

namespace audiogen {

Chord parseChord(const std::string& name) {
  // The root is read as a note in octave 3.
  size_t rootLength = (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) ? 2 : 1;
  std::string rootNote = name.substr(0, rootLength) + "3";
  int root = parseNote(rootNote.c_str(), rootNote.size());
  if (root < 0) throw std::invalid_argument("bad chord root: " + name);
  std::string kind = name.substr(rootLength);
  Chord chord;
  chord.root = root;
  if (kind.empty()) {
    chord.intervals = {0, 4, 7};
  } else if (kind == "m") {
    chord.intervals = {0, 3, 7};
  } else if (kind == "7") {
    chord.intervals = {0, 4, 7, 10};
  } else if (kind == "m7") {
    chord.intervals = {0, 3, 7, 10};
  } else if (kind == "maj7") {
    chord.intervals = {0, 4, 7, 11};
  } else if (kind == "sus4") {
    chord.intervals = {0, 5, 7};
  } else {
    throw std::invalid_argument("bad chord kind: " + name);
  }
  return chord;
}

std::vector<Chord> parseChordChart(const std::string& chart) {
  std::vector<Chord> halves;
  std::stringstream bars(chart);
  std::string bar;
  while (std::getline(bars, bar, '|')) {
    std::stringstream words(bar);
    std::vector<std::string> names;
    std::string word;
    while (words >> word) names.push_back(word);
    // Skips pieces that contain no chord name, such as what follows a trailing "|".
    if (names.empty()) continue;  // blank text around the separators
    if (names.size() > 2) throw std::invalid_argument("more than two chords in a bar: " + bar);
    Chord first = parseChord(names[0]);
    halves.push_back(first);
    // A bar with a single chord gives it to both halves; "Gm7 C7" gives one chord to each half.
    halves.push_back(names.size() == 2 ? parseChord(names[1]) : first);
  }
  return halves;
}

std::vector<MelodyNote> parseMelody(const std::string& text, int stepsPerBar) {
  std::vector<MelodyNote> notes;
  std::stringstream tokens(text);
  std::string token;
  int step = 0;
  int barStart = 0;
  bool holding = false;
  while (tokens >> token) {
    if (token == "|") {
      // Every bar must hold exactly stepsPerBar steps. Example: a bar ending at step 16 that began
      // at step 8 is fine with 8 steps a bar.
      if (step - barStart != stepsPerBar) {
        throw std::invalid_argument("bar ending at step " + std::to_string(step) + " has " +
                                    std::to_string(step - barStart) + " steps");
      }
      barStart = step;
      continue;
    }
    if (token == "-") {
      // The step still advances, so a hold after a rest lengthens the silence without adding a
      // note.
      if (holding) ++notes.back().length;
      // A hold after a rest simply extends the rest.
    } else if (token == ".") {
      holding = false;
    } else {
      int midi = parseNote(token.c_str(), token.size());
      if (midi < 0) throw std::invalid_argument("bad note: " + token);
      notes.push_back({step, 1, midi});
      holding = true;
    }
    ++step;
  }
  // Text that ends without a closing "|" must still fill a whole bar; if nothing follows the last
  // "|", there is nothing to check.
  if (step != barStart && step - barStart != stepsPerBar) {
    throw std::invalid_argument("last bar has " + std::to_string(step - barStart) + " steps");
  }
  return notes;
}

}  // namespace audiogen
