// The per-frame sample of key and button events: every press shows in at least one sample, in
// order, and a held press reads as held.
#include "media/input/input_sampler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Feeds events interval by interval (between two samples) and answers what the samples read,
// one word per sample: the controls held, or "-". Events: a lower-case letter presses its
// control, the capital lets go. The controls: b the button, s Space, e Enter, l Left Shift,
// p Print Screen (their SDL scancodes).
std::string samples(const std::vector<std::string>& intervals) {
  const std::string names = "bselp";
  const int codes[] = {InputSampler::kButton, 44, 40, 225, 70};
  InputSampler sampler;
  std::string read;
  for (const std::string& events : intervals) {
    for (char e : events) {
      const int code = codes[names.find(static_cast<char>(std::tolower(e)))];
      sampler.change(code, std::islower(e) != 0);
    }
    sampler.sample();
    std::string held;
    for (size_t i = 0; i < names.size(); ++i) {
      if (sampler.down(codes[i])) held += names[i];
    }
    read += (read.empty() ? "" : " ") + (held.empty() ? "-" : held);
  }
  return read;
}

TEST(InputSamplerTest, EveryPressShowsInOrderOnePerSample) {
  struct Case {
    const char* what;
    std::vector<std::string> intervals;
    const char* samples;
  } cases[] = {
      {"nothing", {"", "", ""}, "- - -"},
      {"a press held over frames", {"b", "", "", "", "B", ""}, "b b b b - -"},
      {"a tap between two samples", {"bB", "", ""}, "b - -"},
      {"two taps between two samples", {"bBbB", "", "", "", ""}, "b - b - -"},
      {"a tap and a press held on", {"bBb", "", "", "B"}, "b - b -"},
      {"a quick release and press while held", {"b", "Bb", "", "B"}, "b - b -"},
      {"a press repeated by the platform", {"bbb", "", "BB", ""}, "b b - -"},
      {"taps in each of two intervals", {"bB", "bB", "", ""}, "b - b -"},
      {"two keys tapped one after the other", {"sSeE", "", "", ""}, "s - e -"},
      {"a key let go as another goes down", {"s", "Se", "", "E"}, "s - e -"},
      {"a chord tapped", {"lpPL", "", ""}, "lp - -"},
      {"a chord held, then let go", {"lp", "", "PL", ""}, "lp lp - -"},
      {"two clicks while a key is held", {"s", "bBbB", "", "", "S"}, "s bs s bs -"},
  };
  for (const Case& c : cases) EXPECT_EQ(samples(c.intervals), c.samples) << c.what;
}

TEST(InputSamplerTest, CodesOutOfRangeAreNoKey) {
  InputSampler sampler;
  sampler.change(-1, true);
  sampler.change(InputSampler::kControls, true);
  sampler.sample();
  EXPECT_FALSE(sampler.down(-1));
  EXPECT_FALSE(sampler.down(InputSampler::kControls));
  EXPECT_FALSE(sampler.downNow(InputSampler::kControls));
}

TEST(InputSamplerTest, AReplayedPressIsWhereThePointerWasThen) {
  InputSampler sampler;
  EXPECT_FALSE(sampler.knowsPointer());
  sampler.move(5, 6);
  sampler.changeButton(true, 100, 200);
  sampler.changeButton(false, 100, 200);
  sampler.changeButton(true, 300, 400);
  sampler.changeButton(false, 300, 400);
  sampler.move(700, 500);
  EXPECT_TRUE(sampler.knowsPointer());
  const struct {
    bool down;
    int x, y;
  } expected[] = {{true, 100, 200}, {false, 100, 200}, {true, 300, 400}, {false, 700, 500}};
  for (const auto& e : expected) {
    sampler.sample();
    EXPECT_EQ(sampler.down(InputSampler::kButton), e.down);
    EXPECT_EQ(sampler.x(), e.x);
    EXPECT_EQ(sampler.y(), e.y);
  }
  // A press held while the pointer moves reads the pointer of now.
  sampler.changeButton(true, 10, 20);
  sampler.move(30, 40);
  sampler.sample();
  EXPECT_TRUE(sampler.down(InputSampler::kButton));
  EXPECT_EQ(sampler.x(), 30);
  EXPECT_EQ(sampler.y(), 40);
}

TEST(InputSamplerTest, SettlingAKeyDropsItsWaitingPresses) {
  InputSampler sampler;
  const int key = 70;
  for (int i = 0; i < 3; ++i) {
    sampler.change(key, true);
    sampler.change(key, false);
  }
  sampler.sample();
  EXPECT_TRUE(sampler.down(key));
  sampler.settle(key);
  EXPECT_FALSE(sampler.down(key));
  for (int i = 0; i < 4; ++i) {
    sampler.sample();
    EXPECT_FALSE(sampler.down(key)) << i;
  }
  // Settled while still held, it reads held.
  sampler.change(key, true);
  sampler.settle(key);
  EXPECT_TRUE(sampler.down(key));
}

TEST(InputSamplerTest, AFloodOfPressesIsReplayedOnlyInPart) {
  InputSampler sampler;
  for (int i = 0; i < 1000; ++i) {
    sampler.changeButton(true, 0, 0);
    sampler.changeButton(false, 0, 0);
  }
  int presses = 0;
  bool was = false;
  for (int i = 0; i < 2000; ++i) {
    sampler.sample();
    const bool down = sampler.down(InputSampler::kButton);
    presses += down && !was;
    was = down;
  }
  EXPECT_EQ(presses, 32);  // the last 64 changes: 32 presses and their releases
  EXPECT_FALSE(sampler.down(InputSampler::kButton));
}

}  // namespace
