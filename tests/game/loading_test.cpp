// The loading screen of the real game: the logo, the 22 loading frames with their bar, the
// assets it leaves behind, and what a missing package or package entry does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/game_context.h"
#include "media/package/package_writer.h"
#include "media/package/resource_package.h"
#include "media/picture/picture.h"
#include "media/picture/picture_codecs.h"
#include "media/sound/sound.h"
#include "media/text/truetype_text.h"
#include "media/window/render_window.h"
#include "tests/media/window/tga_reader.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TgaImage grab(const GameDriver& driver) {
  const std::string path = driver.folder.file("grab.tga");
  EXPECT_TRUE(game.window->saveScreenshot(path.c_str(), 2, 0, 0));
  TgaImage image = readTga(path);
  EXPECT_TRUE(image.ok);
  return image;
}

bool isBlack(const uint8_t* bgra) {
  return bgra[0] < 8 && bgra[1] < 8 && bgra[2] < 8;
}

bool near(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > 6) return false;
  }
  return true;
}

// The screen row through the middle of the progress bar.
constexpr int kBarLeft = 304;
constexpr int kBarRow = 451;
constexpr int kBarFullWidth = 506;

std::vector<uint8_t> barRow(const TgaImage& image) {
  std::vector<uint8_t> row;
  for (int x = 0; x < 1024; ++x)
    row.insert(row.end(), image.at(x, kBarRow), image.at(x, kBarRow) + 4);
  return row;
}

TEST(LoadingScreen, LogoOnBlackForMoreThanASecondThenTwentyTwoFramesWithAGrowingBar) {
  GameDriver driver(GameDriverOptions{.frameMs = 16, .finishLoading = false});
  ASSERT_TRUE(driver.started()) << driver.startError();
  ASSERT_NE(game.logoPicture, nullptr);
  ASSERT_NE(game.loadingPicture, nullptr);

  // Exactly 1000 ms after start-up the logo stays; nothing is loaded while it shows.
  driver.clock.advance(1000 - driver.frameStep);
  driver.frame();
  EXPECT_EQ(game.frameNow - game.startTime, 1000u);
  EXPECT_EQ(game.loading.logoPhase, 0);
  EXPECT_EQ(game.loading.step, 0);
  EXPECT_EQ(game.spriteSheet, nullptr);
  TgaImage logo = grab(driver);
  EXPECT_TRUE(isBlack(logo.at(5, 5)));
  EXPECT_TRUE(isBlack(logo.at(1000, 700)));
  int logoInk = 0;
  for (int y = 334; y < 434; y += 4) {
    for (int x = 153; x < 870; x += 4) logoInk += isBlack(logo.at(x, y)) ? 0 : 1;
  }
  EXPECT_GT(logoInk, 200);

  // One millisecond-step past it the logo phase ends, still without loading.
  driver.frame();
  EXPECT_EQ(game.loading.logoPhase, 1);
  EXPECT_EQ(game.loading.step, 0);

  std::vector<std::vector<uint8_t>> rows;
  std::vector<int> steps;
  while (!game.loading.done && steps.size() < 40) {
    driver.frame();
    steps.push_back(game.loading.step);
    rows.push_back(barRow(grab(driver)));
    EXPECT_EQ(game.logoPicture, nullptr) << "the logo stays after the loading picture replaced it";
    EXPECT_EQ(game.loading.musicStarted, game.loading.done);  // started on the frame loading ends
  }
  ASSERT_EQ(steps.size(), 22u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], static_cast<int>(i) + 2);

  // The first frame shows 44 pixels of bar, the last 506: between them the bar is visible.
  const std::vector<uint8_t>& first = rows.front();
  const std::vector<uint8_t>& last = rows.back();
  int differing = 0;
  for (int x = kBarLeft + 46; x < kBarLeft + kBarFullWidth - 2; ++x) {
    differing += near(&first[x * 4], &last[x * 4]) ? 0 : 1;
  }
  EXPECT_GT(differing, (kBarFullWidth - 48) * 3 / 4);
  // Every frame: the bar as full as the steps done, the trough beyond it untouched.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int end = kBarLeft + 22 * steps[i];
    for (int x = kBarLeft + 2; x < kBarLeft + kBarFullWidth - 2; ++x) {
      if (x >= end - 2 && x <= end + 2) continue;  // the bar's edge may be filtered
      const std::vector<uint8_t>& expected = x < end ? last : first;
      ASSERT_TRUE(near(&rows[i][x * 4], &expected[x * 4])) << "frame " << i << " x " << x;
    }
  }

  // The last loading frame drew the loading picture; the frame after it has no more use for it
  // and releases it.
  EXPECT_NE(game.loadingPicture, nullptr);
  driver.frame();
  EXPECT_EQ(game.logoPicture, nullptr);
  EXPECT_EQ(game.loadingPicture, nullptr);
}

TEST(LoadingScreen, LeavesEveryAssetLoadedWithItsVolumeAndTheMusicPlaying) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  EXPECT_TRUE(game.loading.done);
  EXPECT_EQ(game.loading.step, 23);
  EXPECT_TRUE(game.loading.musicStarted);

  ASSERT_NE(game.spriteSheet, nullptr);
  EXPECT_EQ(game.spriteSheet->getWidth(), 2048.0f);
  // The splash picture waits for the exit screen.
  EXPECT_EQ(game.splashPicture, nullptr);

  Sound* const effects[] = {
      game.backdropSound,   game.whistleSound, game.whopspltSound,    game.bloopSound,
      game.badClickSound,   game.remainSound,  game.groupSelectSound, game.groupClearSound,
      game.shiftTilesSound, game.levelUpSound, game.gameOverSound,    game.removeTilesSound,
      game.smallBloopSound,
  };
  for (Sound* effect : effects) {
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isStreamObject());
    EXPECT_EQ(effect->getVoiceCount(), 1);
    EXPECT_EQ(effect->getVolume(), 50);
  }
  ASSERT_NE(game.musicSound, nullptr);
  EXPECT_TRUE(game.musicSound->isStreamObject());
  EXPECT_EQ(game.musicSound->getVolume(), 30);
  EXPECT_FALSE(game.musicSound->hasStreamEnded());

  struct FontCase {
    TrueTypeText* text;
    int lineHeightAtLeast;
  };
  const FontCase fonts[] = {{game.fontBlue24, 28}, {game.fontGreen24, 28}, {game.fontBlue16, 18},
                            {game.fontBlue10, 11}, {game.fontGold10, 11},  {game.fontNavy24, 28}};
  for (const FontCase& f : fonts) {
    ASSERT_NE(f.text, nullptr);
    EXPECT_GE(f.text->getLineHeight(), f.lineHeightAtLeast);
    EXPECT_GT(f.text->getStringWidth("Tessellix", 0.0f), 0.0f);
  }
  EXPECT_TRUE(static_cast<bool>(game.puzzle.playSound));

  // Further frames leave the loader and the music alone.
  driver.frames(3);
  EXPECT_EQ(game.loading.step, 23);
  EXPECT_TRUE(game.loading.musicStarted);
}

TEST(ExitScreenPicture, CoversTheWholeScreen) {
  GameDriver driver;
  ASSERT_TRUE(driver.started()) << driver.startError();
  game.screenState = ExitScreen;
  driver.pointAt(10, 10);
  driver.frame();
  TgaImage screen = grab(driver);

  ResourcePackage package((builtDataFolder() + "/tessellix.res").c_str());
  const auto* bytes = static_cast<const uint8_t*>(package.getResourceData("txsplash.tga"));
  DecodedImage splash;
  ASSERT_TRUE(decodeTga(bytes, package.getResourceSize("txsplash.tga"), splash));
  int mismatches = 0;
  for (int y = 100; y < 768; y += 37) {
    for (int x = 100; x < 1024; x += 41) {
      const uint8_t* rgba = &splash.rgba[(static_cast<size_t>(y) * splash.width + x) * 4];
      const uint8_t expected[3] = {rgba[2], rgba[1], rgba[0]};
      mismatches += near(screen.at(x, y), expected) ? 0 : 1;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A data folder like the built one, with the package replaced by one without `missing` (or with
// no package at all).
class BrokenData {
 public:
  explicit BrokenData(const std::string& missing) {
    for (const fs::directory_entry& entry : fs::directory_iterator(builtDataFolder())) {
      if (entry.path().filename() == "tessellix.res") continue;
      fs::create_symlink(entry.path(), fs::path(folder.path()) / entry.path().filename());
    }
    if (missing.empty()) return;
    ResourcePackage real((builtDataFolder() + "/tessellix.res").c_str());
    std::vector<PackageInput> inputs;
    for (const std::string& name : real.getEntryNames()) {
      if (name == missing) continue;
      const auto* data = static_cast<const uint8_t*>(real.getResourceData(name.c_str()));
      inputs.push_back(
          {name, std::vector<uint8_t>(data, data + real.getResourceSize(name.c_str()))});
    }
    EXPECT_TRUE(writeResourcePackage(folder.file("tessellix.res"), inputs));
  }
  TempFolder folder;
};

TEST(LoadingScreen, AMissingPackageOrEntryEndsTheGameWithAClearMessage) {
  struct Case {
    const char* missing;  // "" for no package at all
    bool startsUp;        // the failure comes only while loading
    const char* message;
  };
  const Case cases[] = {
      {"", false, "tessellix.res"},
      {"logo.jpg", false, "Cannot find specified resource file in the package."},
      {"load.tga", false, "Cannot find specified resource file in the package."},
      {"txsplash.tga", true, "Cannot find specified resource file in the package."},
      {"theme.ogg", true, "Cannot find specified resource file in the package."},
      {"theme2.ogg", true, "Cannot find specified resource file in the package."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    BrokenData data(c.missing);
    GameDriver driver(
        GameDriverOptions{.frameMs = 16, .finishLoading = false, .dataFolder = data.folder.path()});
    if (!c.startsUp) {
      EXPECT_FALSE(driver.started());
      EXPECT_NE(driver.startError().find(c.message), std::string::npos) << driver.startError();
      EXPECT_EQ(game.window, nullptr);  // released in order before the message
      continue;
    }
    ASSERT_TRUE(driver.started()) << driver.startError();
    try {
      driver.finishLoading();
      ADD_FAILURE() << "loading went on without the entry";
    } catch (const ResourcePackageError& error) {
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_FALSE(game.loading.done);
    }
  }
}

}  // namespace
