/*
 * Renders the two music loops from text scores. readScore turns a chord chart into two chords a
 * bar and a melody into eighth-note steps, and checks both fill the loop. Each render function
 * then walks the bars and places instrument voices and drum hits into a LoopMix at frame offsets
 * derived from kSampleRate and the tempo, then calls mixdown with a reverb and an echo. The
 * instrument functions only fill a Tone for addTone; Instrument caches each rendered voice by
 * pitch and length so recurring notes reuse one buffer. Humaniser and the drum noises draw from
 * fixed seeds, so each run yields the same samples as long as the calls come in the same order.
 */
#include "tools/audio/music.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/audio/loop_mix.h"
#include "tools/audio/score.h"
#include "tools/audio/voices.h"

namespace audiogen {

namespace {

// ---- Instruments: one note in, one mono voice out. `held` is in seconds. ----

std::vector<float> render(const Tone& tone) {
  // Starts from an empty buffer, so the returned voice holds just this one note.
  std::vector<float> out;
  addTone(out, tone);
  return out;
}

// Soft electric-piano bell: a sine modulated at its own pitch, brighter at the strike.
std::vector<float> electricPiano(int midi, double held) {
  // The length runs 0.45 s past the held time so the bell keeps ringing after the note is
  // released.
  return render({.length = held + 0.45,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 1.0,
                 .attack = 0.004,
                 .decayRate = 1.6,
                 .sustain = 0.15,
                 .held = held,
                 .fmRatio = 1.0,
                 .fmIndex = 1.8,
                 .fmIndexDecay = 5.0});
}

// Breathy flute: sine with a little second and third harmonic and a delayed vibrato.
std::vector<float> flute(int midi, double held) {
  return render({.length = held + 0.2,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 0.8,
                 .attack = 0.05,
                 .decayRate = 2.0,
                 .sustain = 0.8,
                 .held = held,
                 .harmonic2 = 0.18,
                 .harmonic3 = 0.06,
                 .vibratoRate = 5.2,
                 .vibratoDepth = 0.12,
                 .vibratoDelay = 0.35});
}

// Plucked harp-like note for the arpeggios.
std::vector<float> pluck(int midi, double length) {
  // Takes a total length instead of a held time and sets no sustain, so the note simply dies away
  // over `length`; the arpeggios pass a fixed 0.6 s or 0.3 s.
  return render({.length = length,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 0.8,
                 .attack = 0.002,
                 .decayRate = 5.0,
                 .harmonic2 = 0.35,
                 .harmonic3 = 0.12,
                 .fmRatio = 2.0,
                 .fmIndex = 0.6,
                 .fmIndexDecay = 18.0});
}

// Warm pad: two detuned sawtooths behind a low-pass, slow to swell and to fade.
std::vector<float> pad(int midi, double held) {
  return render({.length = held + 0.9,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 0.5,
                 .attack = 0.35,
                 .decayRate = 0.8,
                 .sustain = 0.75,
                 .held = held,
                 .wave = Wave::Saw,
                 .unisonCents = 11,
                 .filterStart = 1500,
                 .filterEnd = 1100,
                 .filterTime = 1.0,
                 .filterQ = 0.6});
}

// Round bass: sine with some second harmonic, soft attack.
std::vector<float> softBass(int midi, double held) {
  return render({.length = held + 0.15,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 1.0,
                 .attack = 0.01,
                 .decayRate = 1.5,
                 .sustain = 0.6,
                 .held = held,
                 .harmonic2 = 0.3,
                 .harmonic3 = 0.08});
}

// Plucky bass: sawtooth with a filter that snaps shut.
std::vector<float> punchyBass(int midi, double held) {
  // The filtered sawtooth alone would be thin once its filter closes, so a second, plain tone of
  // the same length is added below into the same buffer.
  std::vector<float> out = render({.length = held + 0.08,
                                   .freqStart = noteFrequency(midi),
                                   .freqEnd = noteFrequency(midi),
                                   .amp = 0.8,
                                   .attack = 0.003,
                                   .decayRate = 4.0,
                                   .sustain = 0.5,
                                   .held = held,
                                   .wave = Wave::Saw,
                                   .filterStart = 1800,
                                   .filterEnd = 260,
                                   .filterTime = 0.12,
                                   .filterQ = 1.1});
  // No wave is given, so this layer uses Tone's default wave at a lower level than the saw.
  addTone(out, {.length = held + 0.08,
                .freqStart = noteFrequency(midi),
                .freqEnd = noteFrequency(midi),
                .amp = 0.5,
                .attack = 0.003,
                .decayRate = 2.0,
                .sustain = 0.6,
                .held = held});
  return out;
}

// Bright lead: square wave, filter opening at the strike, delayed vibrato.
std::vector<float> squareLead(int midi, double held) {
  return render({.length = held + 0.1,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 0.6,
                 .attack = 0.004,
                 .decayRate = 3.0,
                 .sustain = 0.65,
                 .held = held,
                 .wave = Wave::Square,
                 .unisonCents = 6,
                 .vibratoRate = 5.8,
                 .vibratoDepth = 0.15,
                 .vibratoDelay = 0.3,
                 .filterStart = 4200,
                 .filterEnd = 1700,
                 .filterTime = 0.25,
                 .filterQ = 0.9});
}

// Short chord stab for the off-beats.
std::vector<float> stab(int midi, double held) {
  return render({.length = held + 0.1,
                 .freqStart = noteFrequency(midi),
                 .freqEnd = noteFrequency(midi),
                 .amp = 0.5,
                 .attack = 0.003,
                 .decayRate = 6.0,
                 .sustain = 0.0,
                 .held = held,
                 .wave = Wave::Saw,
                 .unisonCents = 12,
                 .filterStart = 3000,
                 .filterEnd = 500,
                 .filterTime = 0.15,
                 .filterQ = 0.8});
}

// An instrument renders each distinct note once: its voice is a pure function of pitch and
// length, and most notes of a loop recur many times.
class Instrument {
 public:
  using Render = std::vector<float> (*)(int midi, double held);
  // `render` must depend only on its two arguments, because a cached voice is reused for every
  // later request with the same key.
  explicit Instrument(Render render) : render_(render) {}
  // Looks the note up by exact (midi, held). A held time that differs only by rounding gets a
  // separate entry. The returned reference points into a std::map, whose elements stay put on
  // later inserts, so the caller may use it while other notes are being rendered.
  const std::vector<float>& operator()(int midi, double held) {
    auto key = std::make_pair(midi, held);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, render_(midi, held)).first;
    return it->second;
  }

 private:
  Render render_;
  // Grows with every distinct note and lives as long as the render function that owns the
  // Instrument.
  std::map<std::pair<int, double>, std::vector<float>> notes_;
};

// ---- Drums: rendered once, placed at every hit. ----

struct DrumKit {
  // Each buffer is one complete hit. The render functions pass the same buffer at every place that
  // sound is played.
  std::vector<float> kick, snare, rim, closedHat, openHat, shaker, crash;
};

// Builds each sound by adding tone and noise layers into its buffer. Every noise layer has its own
// fixed seed (101 to 107), so the kit is identical on every run. Both themes build their own kit
// with this function.
DrumKit makeDrumKit() {
  DrumKit kit;
  // Pitch glides from 150 Hz down to 48 Hz within 0.07 s. The 10 ms noise burst added next gives
  // the hit its click.
  addTone(kit.kick, {.length = 0.35,
                     .freqStart = 150,
                     .freqEnd = 48,
                     .glideTime = 0.07,
                     .amp = 1.0,
                     .attack = 0.001,
                     .decayRate = 9});
  addNoise(kit.kick, {.length = 0.01,
                      .amp = 0.3,
                      .attack = 0.0005,
                      .decayRate = 400,
                      .cutoffStart = 3000,
                      .cutoffEnd = 3000,
                      .seed = 101});
  addTone(kit.snare, {.length = 0.25,
                      .freqStart = 200,
                      .freqEnd = 180,
                      .glideTime = 0.05,
                      .amp = 0.45,
                      .attack = 0.001,
                      .decayRate = 25});
  addNoise(kit.snare, {.length = 0.25,
                       .amp = 0.9,
                       .attack = 0.001,
                       .decayRate = 17,
                       .filter = NoiseFilter::BandPass,
                       .cutoffStart = 3200,
                       .cutoffEnd = 2400,
                       .q = 0.6,
                       .seed = 102});
  addTone(kit.rim, {.length = 0.08,
                    .freqStart = 820,
                    .freqEnd = 820,
                    .amp = 0.35,
                    .attack = 0.0005,
                    .decayRate = 60,
                    .wave = Wave::Triangle});
  addNoise(kit.rim, {.length = 0.08,
                     .amp = 0.6,
                     .attack = 0.0005,
                     .decayRate = 45,
                     .filter = NoiseFilter::BandPass,
                     .cutoffStart = 1900,
                     .cutoffEnd = 1900,
                     .q = 2.5,
                     .seed = 103});
  addNoise(kit.closedHat, {.length = 0.07,
                           .amp = 0.5,
                           .attack = 0.0005,
                           .decayRate = 60,
                           .filter = NoiseFilter::HighPass,
                           .cutoffStart = 7500,
                           .cutoffEnd = 7500,
                           .seed = 104});
  addNoise(kit.openHat, {.length = 0.4,
                         .amp = 0.45,
                         .attack = 0.001,
                         .decayRate = 9,
                         .filter = NoiseFilter::HighPass,
                         .cutoffStart = 6500,
                         .cutoffEnd = 6500,
                         .seed = 105});
  addNoise(kit.shaker, {.length = 0.09,
                        .amp = 0.5,
                        .attack = 0.012,
                        .decayRate = 40,
                        .filter = NoiseFilter::BandPass,
                        .cutoffStart = 6000,
                        .cutoffEnd = 6000,
                        .q = 0.9,
                        .seed = 106});
  addNoise(kit.crash, {.length = 1.8,
                       .amp = 0.5,
                       .attack = 0.001,
                       .decayRate = 2.4,
                       .filter = NoiseFilter::HighPass,
                       .cutoffStart = 4500,
                       .cutoffEnd = 3500,
                       .seed = 107});
  return kit;
}

// ---- Harmony helpers ----

// The chord's tones placed from `lowest` upwards, each the first of its pitch class at or
// above it, in rising order.
std::vector<int> voicing(const Chord& chord, int lowest) {
  // Each tone is moved by octaves into [lowest, lowest + 12), then sorted. Example: root 50,
  // intervals {0, 3, 7}, lowest 55 gives 50→62, 53→65, 57 stays, so the result is {57, 62, 65}.
  std::vector<int> notes;
  for (int interval : chord.intervals) {
    int n = chord.root + interval;
    while (n < lowest) n += 12;
    while (n >= lowest + 12) n -= 12;
    notes.push_back(n);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// The chord's tones rising through `count` notes from `lowest`, for arpeggios.
std::vector<int> arpeggioTones(const Chord& chord, int lowest, int count) {
  std::vector<int> base = voicing(chord, lowest);
  std::vector<int> tones;
  // Repeats the voicing one octave higher on each pass until `count` tones are collected. With
  // base {57, 62, 65} and count 5: 57, 62, 65, then 57+12 = 69 and 62+12 = 74.
  for (int i = 0; static_cast<int>(tones.size()) < count; ++i) {
    tones.push_back(base[i % base.size()] + 12 * (i / static_cast<int>(base.size())));
  }
  return tones;
}

// Parses a chord chart and a melody and checks that both fill exactly `bars` bars.
std::pair<std::vector<Chord>, std::vector<MelodyNote>> readScore(const char* chords,
                                                                 const char* melody, int bars) {
  // The melody is read at 8 steps a bar, so a step is one eighth note.
  std::vector<Chord> halves = parseChordChart(chords);
  std::vector<MelodyNote> notes = parseMelody(melody, 8);
  // Two chords a bar, because parseChordChart always yields two halves per bar.
  if (static_cast<int>(halves.size()) != bars * 2) {
    throw std::invalid_argument("the chord chart does not fill the loop");
  }
  for (const MelodyNote& note : notes) {
    // A note may end exactly on the loop's last step; only one that runs past it is refused.
    if (note.step + note.length > bars * 8) {
      throw std::invalid_argument("the melody runs past the loop");
    }
  }
  return {halves, notes};
}

int bassRoot(const Chord& chord) {
  // One octave below the chord root, which parseChord places in octave 3.
  return chord.root - 12;
}  // octave 2

bool sameChord(const Chord& a, const Chord& b) {
  return a.root == b.root && a.intervals == b.intervals;
}

// Consecutive half bars with the same chord, as (first half, number of halves).
std::vector<std::pair<int, int>> chordSpans(const std::vector<Chord>& halves) {
  // Compares each half with the first half of the current span. Example: halves F F Dm Dm Gm7 C7 F
  // F give (0,2) (2,2) (4,1) (5,1) (6,2). Spans stop at the end of the chart and do not join
  // across the loop point.
  std::vector<std::pair<int, int>> spans;
  for (int i = 0; i < static_cast<int>(halves.size()); ++i) {
    if (!spans.empty() && sameChord(halves[spans.back().first], halves[i])) {
      ++spans.back().second;
    } else {
      spans.push_back({i, 1});
    }
  }
  return spans;
}

// Small, repeatable variations of loudness so that repeated notes do not sound stamped.
class Humaniser {
 public:
  // A fixed seed makes the variation repeat exactly from run to run.
  explicit Humaniser(uint32_t seed) : random_(seed) {}
  // Scales the gain by 1 plus 0.08 times a draw from the seeded generator. Each call advances the
  // sequence, so reordering or adding calls changes every later gain.
  float operator()(float gain) { return gain * (1.0f + 0.08f * random_.bipolar()); }

 private:
  Random random_;
};

// ---- The title theme ----

const char* const kTitleChords =
    "F | Dm | Bb | C | F | Dm | Gm7 | C7 | "
    "F | Dm | Bb | C | Am | Dm | Gm7 C7 | F | "
    "Bb | C | Am | Dm | Gm | C | F Dm | Gm7 C7 | "
    "F | Dm | Bb | C | F | Dm | Gm7 | C7";

// Melody tokens: a note name starts a note, "-" holds the previous step, "." is a rest, and "|"
// closes a bar. Each bar must hold exactly 8 steps, or parseMelody throws.
const char* const kTitleMelody =
    // A
    "A4 - C5 - F5 - - E5 | D5 - - - A4 - - - | Bb4 - D5 - F5 - - E5 | E5 - - - C5 - - - | "
    "A4 - C5 - F5 - G5 A5 | A5 - G5 F5 D5 - - - | D5 - F5 - Bb5 - A5 G5 | G5 - - - E5 - C5 - | "
    // A'
    "A4 - C5 - F5 - - E5 | D5 - - - A4 - - - | Bb4 - D5 - F5 - - E5 | E5 - - - G5 - - - | "
    "A5 - G5 - E5 - C5 - | D5 - F5 - A5 - - - | G5 - F5 - E5 - D5 E5 | F5 - - - - - . . | "
    // B
    "F5 - - - D5 - F5 - | G5 - - - E5 - C5 - | E5 - - - C5 - E5 - | F5 - - - D5 - A4 - | "
    "Bb4 - D5 - G5 - F5 - | E5 - G5 - C6 - Bb5 - | A5 - - - F5 - - - | G5 - - - E5 - - - | "
    // A''
    "A4 - C5 - F5 - - E5 | D5 - - - A4 - - - | Bb4 - D5 - F5 - - E5 | E5 - - - C5 - - - | "
    "A4 - C5 - F5 - G5 A5 | A5 - G5 F5 D5 - - - | D5 - F5 - Bb5 - A5 G5 | G5 - - - E5 - - - |";

}  // namespace

StereoBuffer renderTitleTheme() {
  constexpr int kBars = 32;
  // Integer division sets the frames per beat. Every later position is a whole multiple of kBeat,
  // kEighth or kSixteenth, so all hits fall on exact frames.
  constexpr size_t kBeat = kSampleRate * 60 / 100;  // 100 beats a minute
  constexpr size_t kEighth = kBeat / 2;
  constexpr size_t kSixteenth = kBeat / 4;
  constexpr size_t kBar = kBeat * 4;
  const double eighthSeconds = static_cast<double>(kEighth) / kSampleRate;
  // The mix is exactly kBars bars long.
  LoopMix mix(kBar * kBars);
  Humaniser human(7);
  Instrument piano(electricPiano), flutes(flute), pads(pad), plucks(pluck), softBasses(softBass);

  // Throws if the chart or the melody does not fit 32 bars; main reports the error.
  auto [halves, melody] = readScore(kTitleChords, kTitleMelody, kBars);
  // Each section is 8 bars, so bars 0 to 31 fall into four sections.
  auto section = [](int bar) { return bar / 8; };  // 0 A, 1 A', 2 B, 3 A''

  // Melody: electric piano, a flute in the middle section, doubled an octave down at the end.
  for (const MelodyNote& note : melody) {
    // note.step counts eighths, so dividing it by 8 below gives the bar and hence the section.
    size_t start = note.step * kEighth;
    // The note sounds for 92% of its written length, leaving a short gap before the next note.
    double held = note.length * eighthSeconds * 0.92;
    int part = section(note.step / 8);
    if (part == 2) {
      // Section B swaps the electric piano for the flute.
      mix.add(start, flutes(note.midi, held), human(0.55f), 0.0f, 0.4f, 0.25f);
    } else {
      mix.add(start, piano(note.midi, held), human(0.5f), 0.05f, 0.3f, 0.25f);
      // In the last section a quieter flute plays the same note an octave lower. Its gain is fixed
      // and not varied.
      if (part == 3) mix.add(start, flutes(note.midi - 12, held), 0.2f, -0.2f, 0.3f, 0.0f);
    }
  }

  // Pads: one held chord per span, tones spread across the stereo field.
  for (auto [first, count] : chordSpans(halves)) {
    // One pad note per chord tone, held for the whole span. At 100 beats a minute a two-half span
    // is 4 beats, which is about 2.4 s.
    std::vector<int> tones = voicing(halves[first], 55);
    double held = count * 2 * static_cast<double>(kBeat) / kSampleRate;
    for (size_t i = 0; i < tones.size(); ++i) {
      // Spreads the tones evenly from -0.6 to 0.6. Three tones get -0.6, 0, 0.6; four get -0.6,
      // -0.2, 0.2, 0.6; a single tone sits in the centre.
      float pan = tones.size() > 1 ? -0.6f + 1.2f * i / (tones.size() - 1) : 0.0f;
      // A half bar is two beats, so half `first` starts at first * 2 * kBeat frames.
      mix.add(first * 2 * kBeat, pads(tones[i], held), 0.16f, pan, 0.5f, 0.0f);
    }
  }

  // Arpeggio in eighths, rising and falling through the chord.
  static const int kArpPattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int step = 0; step < kBars * 8; ++step) {
    // Four eighths make a half bar, so step / 4 picks that half's chord.
    const Chord& chord = halves[step / 4];
    // Five tones cover the largest index in kArpPattern, which is 4.
    std::vector<int> tones = arpeggioTones(chord, 60, 5);
    // Eighths that fall on a beat play a little louder than the ones between.
    float gain = (step % 2 == 0) ? 0.2f : 0.15f;
    mix.add(step * kEighth, plucks(tones[kArpPattern[step % 8]], 0.6), human(gain), -0.45f, 0.35f,
            0.0f);
  }

  // Bass: root, a pick-up and the fifth in a whole chord bar; the roots in a shared one.
  const double beatSeconds = static_cast<double>(kBeat) / kSampleRate;
  // The bass follows the halves of each bar: one chord for the whole bar gets root, pick-up and
  // fifth, while two chords get one root each.
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& a = halves[bar * 2];
    const Chord& b = halves[bar * 2 + 1];
    size_t at = bar * kBar;
    if (sameChord(a, b)) {
      // The root on beat one, held 1.4 beats.
      mix.add(at, softBasses(bassRoot(a), 1.4 * beatSeconds), 0.55f, 0.0f, 0.05f, 0.0f);
      // A short pick-up of the same root on the second half of beat two, three eighths into the
      // bar.
      mix.add(at + 3 * kEighth, softBasses(bassRoot(a), 0.4 * beatSeconds), 0.4f, 0.0f, 0.05f,
              0.0f);
      // The fifth, 7 semitones up, on beat three.
      mix.add(at + 2 * kBeat, softBasses(bassRoot(a) + 7, 1.8 * beatSeconds), 0.5f, 0.0f, 0.05f,
              0.0f);
    } else {
      mix.add(at, softBasses(bassRoot(a), 1.8 * beatSeconds), 0.55f, 0.0f, 0.05f, 0.0f);
      // The second chord's root on beat three, where the second half of the bar begins.
      mix.add(at + 2 * kBeat, softBasses(bassRoot(b), 1.8 * beatSeconds), 0.55f, 0.0f, 0.05f, 0.0f);
    }
  }

  // Drums: a light kick, a rim click on two and four, a shaker in sixteenths.
  DrumKit kit = makeDrumKit();
  // Sixteenth-note accents: loudest on each beat, medium on the eighth off-beats, soft in between.
  static const float kShaker[16] = {0.5f, 0.2f, 0.35f, 0.2f, 0.5f, 0.2f, 0.35f, 0.25f,
                                    0.5f, 0.2f, 0.35f, 0.2f, 0.5f, 0.2f, 0.35f, 0.3f};
  for (int bar = 0; bar < kBars; ++bar) {
    size_t at = bar * kBar;
    // Section B drops the second kick and plays the rim clicks only on odd bars.
    bool middle = section(bar) == 2;
    mix.add(at, kit.kick, 0.55f, 0.0f, 0.0f, 0.0f);
    // The second kick lands on the off-beat after beat three.
    if (!middle) mix.add(at + 2 * kBeat + kEighth, kit.kick, 0.35f, 0.0f, 0.0f, 0.0f);
    if (!middle || bar % 2 == 1) {
      mix.add(at + kBeat, kit.rim, human(0.35f), 0.1f, 0.2f, 0.0f);
      mix.add(at + 3 * kBeat, kit.rim, human(0.35f), 0.1f, 0.2f, 0.0f);
    }
    // The shaker plays all sixteen sixteenths of the bar, each at its accent from kShaker.
    for (int s = 0; s < 16; ++s) {
      mix.add(at + s * kSixteenth, kit.shaker, human(0.22f * kShaker[s]), 0.4f, 0.1f, 0.0f);
    }
  }

  // The echo is three sixteenths long, which at this tempo is a dotted eighth.
  return mix.mixdown(Reverb(1.2, 0.8, 0.4), 0.3f,
                     {.delayFrames = 3 * kSixteenth, .feedback = 0.35f, .level = 0.3f}, 0.7f);
}

namespace {

const char* const kPlayChords =
    "G | Em | C | D | "
    "G | Em | C | D | G | Em | Am D | G | "
    "G | Em | C | D | Em | C | Am D | G | "
    "C | D | Bm | Em | C | D | Em | D | "
    "G | Em | C | D | G | Em | Am | D7";

const char* const kPlayMelody =
    // intro: a pick-up only
    ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . D5 E5 F#5 | "
    // A
    "G5 - B4 D5 . G5 . D5 | E5 - G5 - B5 - A5 G5 | E5 - C5 E5 . G5 . E5 | F#5 - A5 - D6 - C6 A5 | "
    "B5 - G5 - D5 - G5 B5 | A5 - G5 - E5 - B4 - | C5 - E5 - F#5 - A5 - | G5 - - - . D5 E5 F#5 | "
    // A'
    "G5 - B4 D5 . G5 . D5 | E5 - G5 - B5 - A5 G5 | E5 - C5 E5 . G5 . E5 | F#5 - A5 - D6 - - - | "
    "E6 - D6 B5 . G5 . E5 | G5 - E5 - C5 - E5 G5 | A5 - C6 - A5 - F#5 - | G5 - - - . . . . | "
    // B
    "E5 - - G5 - - E5 - | F#5 - - A5 - - F#5 - | D5 - F#5 - B5 - A5 - | G5 - - - E5 - - - | "
    "E5 - - G5 - - C6 - | B5 - - A5 - - F#5 - | G5 - F#5 - E5 - B4 - | D5 - E5 - F#5 - A5 - | "
    // A''
    "G5 - B4 D5 . G5 . D5 | E5 - G5 - B5 - A5 G5 | E5 - C5 E5 . G5 . E5 | F#5 - A5 - D6 - C6 A5 | "
    "B5 - G5 - D5 - G5 B5 | A5 - G5 - E5 - B4 - | C5 - E5 - A5 - G5 - | F#5 - - - . . . . |";

}  // namespace

StereoBuffer renderPlayTheme() {
  constexpr int kBars = 36;
  // At 140 beats a minute the integer division truncates, so the beat is slightly shorter than an
  // exact 60/140 s.
  constexpr size_t kBeat = kSampleRate * 60 / 140;  // 140 beats a minute
  constexpr size_t kEighth = kBeat / 2;
  constexpr size_t kSixteenth = kBeat / 4;
  constexpr size_t kBar = kBeat * 4;
  const double eighthSeconds = static_cast<double>(kEighth) / kSampleRate;
  LoopMix mix(kBar * kBars);
  Humaniser human(11);
  Instrument piano(electricPiano), flutes(flute), pads(pad), plucks(pluck), leads(squareLead),
      stabs(stab), punchyBasses(punchyBass);

  // The play theme has 36 bars: a 4-bar intro followed by four 8-bar sections.
  auto [halves, melody] = readScore(kPlayChords, kPlayMelody, kBars);
  // 0 intro, 1 A, 2 A', 3 B, 4 A''
  auto section = [](int bar) { return bar < 4 ? 0 : 1 + (bar - 4) / 8; };

  // Melody: the square lead, a bell in the middle section.
  for (const MelodyNote& note : melody) {
    size_t start = note.step * kEighth;
    // A shorter 85% of the written length makes the faster theme sound more detached.
    double held = note.length * eighthSeconds * 0.85;
    // Section B (section 3) uses the bell, with a quiet flute an octave below, in place of the
    // square lead.
    if (section(note.step / 8) == 3) {
      mix.add(start, piano(note.midi, held), human(0.32f), 0.0f, 0.3f, 0.3f);
      mix.add(start, flutes(note.midi - 12, held), 0.15f, 0.0f, 0.2f, 0.0f);
    } else {
      mix.add(start, leads(note.midi, held), human(0.4f), 0.0f, 0.2f, 0.25f);
    }
  }

  // Harmony: off-beat stabs, a held pad in the middle section.
  for (int bar = 0; bar < kBars; ++bar) {
    // Section B has no stabs; the pads below cover it instead.
    if (section(bar) == 3) continue;
    // s runs 1, 3, 5, 7, the off-beat eighths; s / 4 picks the first or second half of the bar.
    for (int s = 1; s < 8; s += 2) {
      std::vector<int> tones = voicing(halves[bar * 2 + s / 4], 60);
      for (size_t i = 0; i < tones.size(); ++i) {
        // The chord tones alternate between left and right.
        float pan = (i % 2 == 0) ? -0.3f : 0.3f;
        // Each stab lasts 0.1 s, so the same few cached voices are reused all through the theme.
        mix.add(bar * kBar + s * kEighth, stabs(tones[i], 0.1), human(0.13f), pan, 0.15f, 0.0f);
      }
    }
  }
  for (auto [first, count] : chordSpans(halves)) {
    // A span is judged by the bar of its first half, so only spans that start in section B get
    // pads.
    if (section(first / 2) != 3) continue;
    std::vector<int> tones = voicing(halves[first], 55);
    double held = count * 2 * static_cast<double>(kBeat) / kSampleRate;
    for (size_t i = 0; i < tones.size(); ++i) {
      float pan = tones.size() > 1 ? -0.6f + 1.2f * i / (tones.size() - 1) : 0.0f;
      mix.add(first * 2 * kBeat, pads(tones[i], held), 0.12f, pan, 0.4f, 0.0f);
    }
  }

  // Arpeggio in sixteenths over the intro and the second A.
  static const int kArpPattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int bar = 0; bar < kBars; ++bar) {
    int part = section(bar);
    // The sixteenth-note arpeggio plays only in the intro (0) and A' (2).
    if (part != 0 && part != 2) continue;
    for (int s = 0; s < 16; ++s) {
      // Eight sixteenths make a half bar, so s / 8 picks the chord. Starting at 67 puts it above
      // the stabs.
      std::vector<int> tones = arpeggioTones(halves[bar * 2 + s / 8], 67, 5);
      // The first sixteenth of each beat is louder.
      float gain = (s % 4 == 0) ? 0.16f : 0.11f;
      mix.add(bar * kBar + s * kSixteenth, plucks(tones[kArpPattern[s % 8]], 0.3), human(gain),
              0.5f, 0.25f, 0.0f);
    }
  }

  // Bass: bouncing octaves in eighths.
  for (int bar = 0; bar < kBars; ++bar) {
    for (int s = 0; s < 8; ++s) {
      int root = bassRoot(halves[bar * 2 + s / 4]);
      // Even eighths play the root and odd eighths the octave above, so each half bar bounces four
      // times.
      int midi = (s % 2 == 0) ? root : root + 12;
      mix.add(bar * kBar + s * kEighth, punchyBasses(midi, eighthSeconds * 0.7),
              (s % 2 == 0) ? 0.5f : 0.38f, 0.0f, 0.0f, 0.0f);
    }
  }

  // Drums: four on the floor, snare on two and four, hats on the off-beats (sixteenths in the
  // later sections), an open hat every other bar, a crash at each section and a snare fill
  // before it.
  DrumKit kit = makeDrumKit();
  for (int bar = 0; bar < kBars; ++bar) {
    size_t at = bar * kBar;
    int part = section(bar);
    // Bar 0 counts as a section start, so the loop opens with a crash.
    bool sectionStart = bar == 0 || section(bar - 1) != part;
    // Wraps to bar 0 at the end. Bar 3 (intro) precedes bar 4 (A), and bar 35 (A'') precedes bar 0
    // (intro), so both get a fill.
    bool beforeSection = section((bar + 1) % kBars) != part;
    if (sectionStart) mix.add(at, kit.crash, 0.3f, -0.3f, 0.3f, 0.0f);
    // The kick hits all four beats in every bar.
    for (int beat = 0; beat < 4; ++beat) mix.add(at + beat * kBeat, kit.kick, 0.55f, 0, 0, 0);
    // The snare on beat two always plays; beat four is replaced by the fill before each section.
    mix.add(at + kBeat, kit.snare, human(0.45f), 0.05f, 0.25f, 0.0f);
    if (beforeSection) {
      for (int s = 12; s < 16; ++s) {
        // Four rising snare hits on the last beat, at gains 0.2, 0.26, 0.32 and 0.38.
        mix.add(at + s * kSixteenth, kit.snare, 0.2f + 0.06f * (s - 12), 0.05f, 0.25f, 0.0f);
      }
    } else {
      mix.add(at + 3 * kBeat, kit.snare, human(0.45f), 0.05f, 0.25f, 0.0f);
    }
    for (int s = 0; s < 16; ++s) {
      // Sixteenths 2, 6, 10 and 14 are the eighth off-beats.
      bool offBeat = s % 4 == 2;
      // On odd bars the last off-beat becomes an open hat.
      if (offBeat && s == 14 && bar % 2 == 1) {
        mix.add(at + s * kSixteenth, kit.openHat, 0.22f, 0.35f, 0.1f, 0.0f);
      } else if (offBeat) {
        mix.add(at + s * kSixteenth, kit.closedHat, human(0.3f), 0.35f, 0.05f, 0.0f);
      } else if (part >= 3) {
        mix.add(at + s * kSixteenth, kit.closedHat, human(0.12f), 0.35f, 0.05f, 0.0f);
      }
    }
  }

  return mix.mixdown(Reverb(0.9, 0.72, 0.45), 0.25f,
                     {.delayFrames = 3 * kSixteenth, .feedback = 0.3f, .level = 0.25f}, 0.7f);
}

}  // namespace audiogen
