#include "tools/audio/effects.h"

#include <cmath>

#include "tools/audio/voices.h"

namespace audiogen {

namespace {

// Puts a mono recipe into both channels with an optional touch of room, trims it to `seconds`,
// fades the ends so that it neither starts nor stops with a click (over `fadeOut` seconds at
// the end), and sets its peak level.
StereoBuffer finish(const std::vector<float>& mono, double seconds, float room, float peak,
                    double fadeOut = 0.03) {
  StereoBuffer out(static_cast<size_t>(seconds * kSampleRate));
  Reverb reverb(0.6, 0.72, 0.35);
  for (size_t i = 0; i < out.frames(); ++i) {
    float dry = i < mono.size() ? mono[i] : 0.0f;
    float wetLeft = 0.0f, wetRight = 0.0f;
    if (room > 0.0f) reverb.process(dry, dry, wetLeft, wetRight);
    out.left[i] = dry + room * wetLeft;
    out.right[i] = dry + room * wetRight;
  }
  fadeEnds(out, 0.001, fadeOut);
  normalise(out, peak);
  return out;
}

double hz(const char* note) {
  size_t length = 0;
  while (note[length] != '\0') ++length;
  return noteFrequency(parseNote(note, length));
}

// The menu panel lands: a deep thump with a short knock of wood on top.
StereoBuffer backdrop() {
  std::vector<float> m;
  addTone(m, {.length = 0.6,
              .freqStart = 150,
              .freqEnd = 46,
              .glideTime = 0.12,
              .amp = 1.0,
              .attack = 0.002,
              .decayRate = 7.5});
  addNoise(m, {.length = 0.25,
               .amp = 0.9,
               .decayRate = 28,
               .cutoffStart = 900,
               .cutoffEnd = 200,
               .seed = 11});
  addTone(m, {.length = 0.15,
              .freqStart = 260,
              .freqEnd = 200,
              .glideTime = 0.05,
              .amp = 0.45,
              .decayRate = 30,
              .wave = Wave::Triangle});
  return finish(m, 0.65, 0.12f, 0.8f);
}

// The menu panel starts to fall: a whistle sliding down from high to low.
StereoBuffer whistle() {
  std::vector<float> m;
  Tone t{.length = 1.0,
         .freqStart = 2300,
         .freqEnd = 520,
         .glideTime = 1.0,
         .amp = 1.0,
         .attack = 0.04,
         .decayRate = 0.4,
         .vibratoRate = 7.0,
         .vibratoDepth = 0.12,
         .vibratoDelay = 0.3};
  addTone(m, t);
  t.freqStart *= 2;
  t.freqEnd *= 2;
  t.amp = 0.12;
  addTone(m, t);
  addNoise(m, {.length = 1.0,
               .amp = 0.25,
               .attack = 0.05,
               .decayRate = 1.0,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 2300,
               .cutoffEnd = 520,
               .q = 4,
               .seed = 12});
  return finish(m, 1.0, 0.1f, 0.6f, 0.12);
}

// The logo starts to zoom in: a rising "whop" over a whoosh, then a pop and a little splat.
StereoBuffer whopsplt() {
  std::vector<float> m;
  addTone(m, {.length = 0.2,
              .freqStart = 180,
              .freqEnd = 620,
              .glideTime = 0.18,
              .amp = 0.5,
              .attack = 0.008,
              .decayRate = 6});
  addNoise(m, {.length = 0.22,
               .amp = 0.45,
               .attack = 0.15,
               .decayRate = 30,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 300,
               .cutoffEnd = 3200,
               .q = 1.2,
               .seed = 13});
  addTone(m, {.start = 0.2,
              .length = 0.14,
              .freqStart = 950,
              .freqEnd = 320,
              .glideTime = 0.045,
              .amp = 0.9,
              .attack = 0.001,
              .decayRate = 28});
  addNoise(m, {.start = 0.2,
               .length = 0.03,
               .amp = 0.35,
               .attack = 0.0005,
               .decayRate = 160,
               .filter = NoiseFilter::HighPass,
               .cutoffStart = 2500,
               .cutoffEnd = 2500,
               .seed = 14});
  addNoise(m, {.start = 0.215,
               .length = 0.2,
               .amp = 0.35,
               .attack = 0.004,
               .decayRate = 22,
               .cutoffStart = 1600,
               .cutoffEnd = 400,
               .seed = 15});
  return finish(m, 0.45, 0.15f, 0.75f);
}

// A round bubble rising in pitch; a shorter, higher one for the small bloop.
std::vector<float> bubble(double from, double to, double glide, double decay, double length) {
  std::vector<float> m;
  Tone t{.length = length,
         .freqStart = from,
         .freqEnd = to,
         .glideTime = glide,
         .amp = 1.0,
         .attack = 0.002,
         .decayRate = decay};
  addTone(m, t);
  t.freqStart *= 2;
  t.freqEnd *= 2;
  t.amp = 0.18;
  addTone(m, t);
  return m;
}

// A menu button unfolds or a title page opens.
StereoBuffer bloop() {
  return finish(bubble(260, 760, 0.07, 22, 0.17), 0.17, 0.1f, 0.7f);
}

// The arrows of the high-score page.
StereoBuffer smallBloop() {
  return finish(bubble(520, 1150, 0.04, 34, 0.12), 0.12, 0.08f, 0.55f);
}

// A block without a partner was clicked: two soft, dull knocks falling in pitch.
StereoBuffer badClick() {
  std::vector<float> m;
  // Muffled squares: dull, but with enough overtones to be heard on small speakers.
  addTone(m, {.length = 0.12,
              .freqStart = 196,
              .freqEnd = 185,
              .glideTime = 0.1,
              .amp = 0.7,
              .attack = 0.002,
              .decayRate = 28,
              .wave = Wave::Square,
              .filterStart = 1400,
              .filterEnd = 450,
              .filterTime = 0.08});
  addTone(m, {.start = 0.085,
              .length = 0.13,
              .freqStart = 156,
              .freqEnd = 147,
              .glideTime = 0.1,
              .amp = 0.7,
              .attack = 0.002,
              .decayRate = 28,
              .wave = Wave::Square,
              .filterStart = 1200,
              .filterEnd = 400,
              .filterTime = 0.08});
  addNoise(m, {.length = 0.02,
               .amp = 0.25,
               .attack = 0.0005,
               .decayRate = 150,
               .cutoffStart = 1400,
               .cutoffEnd = 1400,
               .seed = 16});
  return finish(m, 0.22, 0.0f, 0.5f);
}

// A group was selected (also every dialog button): two quick glassy ticks going up.
StereoBuffer groupSelect() {
  std::vector<float> m;
  Tone t{.length = 0.12,
         .freqStart = hz("E5"),
         .freqEnd = hz("E5"),
         .amp = 0.8,
         .attack = 0.002,
         .decayRate = 24,
         .fmRatio = 3.0,
         .fmIndex = 1.2,
         .fmIndexDecay = 30};
  addTone(m, t);
  t.start = 0.045;
  t.freqStart = t.freqEnd = hz("B5");
  addTone(m, t);
  return finish(m, 0.2, 0.1f, 0.6f);
}

// A selected group is removed: a pop, a downward swish and a rising sparkle.
StereoBuffer groupClear() {
  std::vector<float> m;
  addTone(m, {.length = 0.1,
              .freqStart = 620,
              .freqEnd = 210,
              .glideTime = 0.05,
              .amp = 0.6,
              .attack = 0.001,
              .decayRate = 35});
  addNoise(m, {.length = 0.45,
               .amp = 0.5,
               .attack = 0.01,
               .decayRate = 7,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 5000,
               .cutoffEnd = 900,
               .q = 1.0,
               .seed = 17});
  const char* sparkle[] = {"G5", "B5", "D6", "G6"};
  for (int i = 0; i < 4; ++i) {
    addTone(m, {.start = 0.03 + 0.04 * i,
                .length = 0.42,
                .freqStart = hz(sparkle[i]),
                .freqEnd = hz(sparkle[i]),
                .amp = 0.3,
                .attack = 0.002,
                .decayRate = 9,
                .fmRatio = 3.5,
                .fmIndex = 1.5,
                .fmIndexDecay = 12});
  }
  return finish(m, 0.6, 0.25f, 0.7f);
}

// Columns close up: a short slide and a soft clack as they settle.
StereoBuffer shiftTiles() {
  std::vector<float> m;
  addNoise(m, {.length = 0.26,
               .amp = 0.6,
               .attack = 0.05,
               .decayRate = 9,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 1700,
               .cutoffEnd = 450,
               .q = 1.6,
               .seed = 18});
  addTone(m, {.start = 0.2,
              .length = 0.14,
              .freqStart = 190,
              .freqEnd = 120,
              .glideTime = 0.04,
              .amp = 0.55,
              .attack = 0.001,
              .decayRate = 38});
  addNoise(m, {.start = 0.2,
               .length = 0.04,
               .amp = 0.3,
               .attack = 0.0005,
               .decayRate = 110,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 2200,
               .cutoffEnd = 2200,
               .q = 2.0,
               .seed = 19});
  return finish(m, 0.38, 0.1f, 0.6f);
}

// A brassy voice: two slightly detuned sawtooths behind an opening filter.
Tone brass(double start, double length, const char* note, double amp) {
  return {.start = start,
          .length = length,
          .freqStart = hz(note),
          .freqEnd = hz(note),
          .amp = amp,
          .attack = 0.012,
          .decayRate = 1.2,
          .wave = Wave::Saw,
          .unisonCents = 9,
          .vibratoRate = 5.5,
          .vibratoDepth = 0.1,
          .vibratoDelay = 0.35,
          .filterStart = 700,
          .filterEnd = 3800,
          .filterTime = 0.08,
          .filterQ = 0.9};
}

// A level is won: a quick rising arpeggio into a held major chord, with a drum hit.
StereoBuffer levelUp() {
  std::vector<float> m;
  const char* run[] = {"C5", "E5", "G5"};
  for (int i = 0; i < 3; ++i) addTone(m, brass(0.11 * i, 0.13, run[i], 0.5));
  addTone(m, brass(0.33, 1.2, "C6", 0.5));
  addTone(m, brass(0.33, 1.2, "G5", 0.3));
  addTone(m, brass(0.33, 1.2, "E5", 0.3));
  addTone(m, brass(0.33, 1.2, "C5", 0.3));
  addTone(m, {.start = 0.33,
              .length = 0.8,
              .freqStart = 110,
              .freqEnd = 62,
              .glideTime = 0.1,
              .amp = 0.55,
              .attack = 0.002,
              .decayRate = 5});
  addNoise(m, {.start = 0.33,
               .length = 1.0,
               .amp = 0.1,
               .attack = 0.002,
               .decayRate = 4.5,
               .filter = NoiseFilter::BandPass,
               .cutoffStart = 7000,
               .cutoffEnd = 5000,
               .q = 1.2,
               .seed = 20});
  return finish(m, 1.7, 0.25f, 0.8f);
}

// The game is lost: three sighing steps down and a long wobbling last note.
StereoBuffer gameOver() {
  std::vector<float> m;
  const char* steps[] = {"G4", "F#4", "F4"};
  for (int i = 0; i < 3; ++i) {
    addTone(m, {.start = 0.36 * i,
                .length = 0.34,
                .freqStart = hz(steps[i]),
                .freqEnd = hz(steps[i]),
                .amp = 0.7,
                .attack = 0.02,
                .decayRate = 2.5,
                .wave = Wave::Square,
                .filterStart = 380,
                .filterEnd = 1700,
                .filterTime = 0.14,
                .filterQ = 1.6});
  }
  addTone(m, {.start = 1.08,
              .length = 1.0,
              .freqStart = hz("E4"),
              .freqEnd = hz("E4"),
              .amp = 0.75,
              .attack = 0.02,
              .decayRate = 1.6,
              .wave = Wave::Square,
              .vibratoRate = 6.0,
              .vibratoDepth = 0.35,
              .vibratoDelay = 0.2,
              .filterStart = 1800,
              .filterEnd = 300,
              .filterTime = 0.95,
              .filterQ = 1.6});
  return finish(m, 2.1, 0.2f, 0.7f);
}

// Blocks crumble away: a patter of small pops in random pitches.
StereoBuffer removeTiles() {
  std::vector<float> m;
  Random random(21);
  const double times[] = {0.0, 0.045, 0.1, 0.16, 0.23, 0.31};
  for (int i = 0; i < 6; ++i) {
    double f = 700.0 + 350.0 * random.bipolar();
    addTone(m, {.start = times[i],
                .length = 0.09,
                .freqStart = f,
                .freqEnd = f * 0.45,
                .glideTime = 0.04,
                .amp = 0.8 - 0.08 * i,
                .attack = 0.001,
                .decayRate = 45});
    addNoise(m, {.start = times[i],
                 .length = 0.05,
                 .amp = 0.3,
                 .attack = 0.0005,
                 .decayRate = 90,
                 .cutoffStart = 2500,
                 .cutoffEnd = 800,
                 .seed = static_cast<uint32_t>(30 + i)});
  }
  return finish(m, 0.48, 0.15f, 0.6f);
}

// The level's target is reached: a two-note bell chime.
StereoBuffer remain() {
  std::vector<float> m;
  const char* notes[] = {"B5", "E6"};
  for (int i = 0; i < 2; ++i) {
    double f = hz(notes[i]);
    addTone(m, {.start = 0.13 * i,
                .length = 1.25 - 0.13 * i,
                .freqStart = f,
                .freqEnd = f,
                .amp = 0.6,
                .attack = 0.002,
                .decayRate = 3.6,
                .fmRatio = 3.5,
                .fmIndex = 2.2,
                .fmIndexDecay = 5});
    addTone(m, {.start = 0.13 * i,
                .length = 1.25 - 0.13 * i,
                .freqStart = f / 2,
                .freqEnd = f / 2,
                .amp = 0.25,
                .attack = 0.004,
                .decayRate = 3.0});
  }
  return finish(m, 1.35, 0.3f, 0.7f);
}

}  // namespace

const std::vector<Effect>& effects() {
  static const std::vector<Effect> list = {
      {"backdrop.ogg", backdrop},
      {"whistle.ogg", whistle},
      {"whopsplt.ogg", whopsplt},
      {"bloop.ogg", bloop},
      {"snd_bad_click.ogg", badClick},
      {"snd_group_select.ogg", groupSelect},
      {"snd_group_clear.ogg", groupClear},
      {"snd_shift_tiles.ogg", shiftTiles},
      {"snd_level_up.ogg", levelUp},
      {"snd_game_over.ogg", gameOver},
      {"snd_remove_tiles.ogg", removeTiles},
      {"snd_small_bloop.ogg", smallBloop},
      {"snd_remain.ogg", remain},
  };
  return list;
}

}  // namespace audiogen
