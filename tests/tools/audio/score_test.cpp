/*
 * Tests the score parsers. These turn note names into MIDI numbers and frequencies, chord symbols
 * into a root and interval list, chord charts into two chords per bar, and melody strings into
 * notes with step, length and pitch. Each parser also gets malformed input that it must reject:
 * parseNote returns -1, and the others throw std::invalid_argument.
 */
#include "tools/audio/score.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "tools/audio/dsp.h"

namespace {

using audiogen::MelodyNote;

TEST(Score, NoteNamesGiveMidiNumbers) {
  struct Case {
    const char* name;
    int midi;
  };
  // The table fixes C4 at 60 with octaves 12 apart, so C0 is 12 and G9 is 127. Accidentals move by
  // one semitone across the B/C boundary, so Cb4 equals B3 at 59. Lowercase letters, a missing
  // octave, two-digit octaves and an unknown accidental all give -1.
  const Case cases[] = {{"C4", 60},
                        {"A4", 69},
                        {"F#5", 78},
                        {"Bb3", 58},
                        {"B3", 59},
                        {"Cb4", 59},
                        {"C0", 12},
                        {"G9", 127},
                        // malformed
                        {"H4", -1},
                        {"C", -1},
                        {"C#", -1},
                        {"Cx4", -1},
                        {"c4", -1},
                        {"C10", -1},
                        {"", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(audiogen::parseNote(c.name, std::strlen(c.name)), c.midi) << c.name;
  }
  EXPECT_NEAR(audiogen::noteFrequency(69), 440.0, 1e-9);
  // MIDI 69 is 440 Hz, and 57 is one octave lower at 220 Hz.
  EXPECT_NEAR(audiogen::noteFrequency(57), 220.0, 1e-9);
}

TEST(Score, ChordNamesGiveRootAndTones) {
  struct Case {
    const char* name;
    int root;
    std::vector<int> intervals;
  };
  // Roots fall in the octave that starts at C = 48 (F is 53, Bb is 58). Intervals are semitones
  // above the root: minor puts the third at 3, maj7 puts the seventh at 11.
  const Case cases[] = {{"F", 53, {0, 4, 7}},       {"Dm", 50, {0, 3, 7}},
                        {"Bb", 58, {0, 4, 7}},      {"C7", 48, {0, 4, 7, 10}},
                        {"Gm7", 55, {0, 3, 7, 10}}, {"F#maj7", 54, {0, 4, 7, 11}},
                        {"Gsus4", 55, {0, 5, 7}}};
  for (const Case& c : cases) {
    audiogen::Chord chord = audiogen::parseChord(c.name);
    EXPECT_EQ(chord.root, c.root) << c.name;
    EXPECT_EQ(chord.intervals, c.intervals) << c.name;
  }
  for (const char* bad : {"X", "Cdim", "", "Hm"}) {
    EXPECT_THROW(audiogen::parseChord(bad), std::invalid_argument) << bad;
  }
}

TEST(Score, ChordChartGivesTwoHalvesPerBar) {
  // In "F | Am D7 | C", a bar with one chord fills both of its halves, giving F F Am D7 C C. A
  // chart of three chords with no bar lines is rejected.
  std::vector<audiogen::Chord> halves = audiogen::parseChordChart("F | Am D7 | C");
  ASSERT_EQ(halves.size(), 6u);
  const int roots[] = {53, 53, 57, 50, 48, 48};
  for (size_t i = 0; i < halves.size(); ++i) EXPECT_EQ(halves[i].root, roots[i]) << i;
  EXPECT_EQ(halves[3].intervals.size(), 4u);
  EXPECT_THROW(audiogen::parseChordChart("F G A"), std::invalid_argument);
}

TEST(Score, MelodyReadsNotesHoldsRestsAndTiesAcrossBars) {
  // Steps are counted across bars at 4 per bar. C5 at 0 is held to length 2, and E5 at 3 is held
  // through steps 4 and 5 to length 3. G5 at 6 lasts one step before the rest at 7, and C6 at 10
  // is held to 11.
  std::vector<MelodyNote> notes = audiogen::parseMelody("C5 - . E5 | - - G5 . | - . C6 -", 4);
  // '-' after a rest extends the rest, not the earlier note.
  ASSERT_EQ(notes.size(), 4u);
  const MelodyNote expected[] = {{0, 2, 72}, {3, 3, 76}, {6, 1, 79}, {10, 2, 84}};
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].step, expected[i].step) << i;
    EXPECT_EQ(notes[i].length, expected[i].length) << i;
    EXPECT_EQ(notes[i].midi, expected[i].midi) << i;
  }
}

TEST(Score, MelodyWithWrongBarLengthsOrTokensIsRejected) {
  // Bars of 3 or 5 steps, an unknown note name and a doubled dash are all rejected. A trailing bar
  // line with nothing after it is accepted.
  for (const char* bad : {"C5 - - | E5 - - -", "C5 - - - | E5 - -", "C5 - - - E5 | - - -",
                          "C5 - X5 -", "C5 -- - -"}) {
    EXPECT_THROW(audiogen::parseMelody(bad, 4), std::invalid_argument) << bad;
  }
  EXPECT_NO_THROW(audiogen::parseMelody("C5 - - - | E5 - - - |", 4));
}

}  // namespace
