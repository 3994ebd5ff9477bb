// The settings file: its parser, and the settings kept from one run of the real game to the next.
#include "game/settings_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/frame_loop.h"
#include "game/game_context.h"
#include "media/window/render_window.h"
#include "tests/support/game_driver.h"
#include "tests/support/play_bot.h"
#include "tests/support/play_flow.h"

namespace {

// One row of the parser table: the input text, whether parseSettings accepts it, and the four
// values expected afterwards. On refusal the expected values are the same as for empty text: full
// screen on, effects 50, music 30, reduced motion off.
struct ParseCase {
  const char* text;
  bool ok;
  bool fullScreen;
  int soundVolume;
  int musicVolume;
  bool reducedMotion;
};

TEST(SettingsParser, ReadsTheKeysAndRefusesDamagedText) {
  // Accepted forms include spaces or tabs around '=', CR LF endings, '#' comments, blank lines,
  // and yes/no, true/false or 1/0 for switches. Refused forms include a key without '=', a volume
  // outside 0 to 100 or empty, an unknown switch word, an empty key, and a control byte. The
  // file's effects_volume key lands in soundVolume.
  const ParseCase cases[] = {
      {"", true, true, 50, 30, false},
      {"full_screen = no\neffects_volume = 0\nmusic_volume = 100\nreduced_motion = yes\n", true,
       false, 0, 100, true},
      {"  music_volume=20\r\n# a comment\n\nfull_screen\t=\tfalse", true, false, 50, 20, false},
      {"reduced_motion = 1\nfull_screen = 0\n", true, false, 50, 30, true},
      // A later line wins over an earlier one.
      {"music_volume = 10\nmusic_volume = 70\n", true, true, 50, 70, false},
      // Damaged: everything goes back to the defaults, the good lines too.
      {"music_volume = 20\nfull_screen\n", false, true, 50, 30, false},
      {"music_volume = 101\n", false, true, 50, 30, false},
      {"music_volume = -5\n", false, true, 50, 30, false},
      {"music_volume = \n", false, true, 50, 30, false},
      {"music_volume = 1000\n", false, true, 50, 30, false},
      {"full_screen = maybe\n", false, true, 50, 30, false},
      {"= yes\n", false, true, 50, 30, false},
      {"music_volume = 20\n\x01\n", false, true, 50, 30, false},
  };
  for (const ParseCase& c : cases) {
    // A fresh Settings for each case, so a refused text shows the defaults rather than values left
    // by an earlier case.
    Settings settings;
    EXPECT_EQ(parseSettings(c.text, settings), c.ok) << c.text;
    EXPECT_EQ(settings.fullScreen, c.fullScreen) << c.text;
    EXPECT_EQ(settings.soundVolume, c.soundVolume) << c.text;
    EXPECT_EQ(settings.musicVolume, c.musicVolume) << c.text;
    EXPECT_EQ(settings.reducedMotion, c.reducedMotion) << c.text;
  }
}

TEST(SettingsParser, KeepsUnknownKeysAndCommentsWhenWrittenAgain) {
  Settings settings;
  ASSERT_TRUE(parseSettings("# mine\ncolour_scheme = night\nmusic_volume = 40\n", settings));
  settings.soundVolume = 80;
  // The four known keys come first in a fixed order. The lines the parser did not use, comments
  // and unknown keys alike, follow in the order they were read.
  EXPECT_EQ(formatSettings(settings),
            "full_screen = yes\neffects_volume = 80\nmusic_volume = 40\nreduced_motion = no\n"
            "# mine\ncolour_scheme = night\n");
  Settings again;
  // Parsing the written text and writing it again gives the same text, so repeated runs neither
  // grow nor reorder the file.
  ASSERT_TRUE(parseSettings(formatSettings(settings), again));
  EXPECT_EQ(formatSettings(again), formatSettings(settings));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The intro in one long frame a stage, then the title menu.
void reachTitle(GameDriver& driver) {
  driver.pointAt(1000, 10);
  runIntroToTitle(driver, 16);
  ASSERT_EQ(game.screenState, TitleMenu);
}

void openTitleOptions(GameDriver& driver) {
  // The frame lets the click take effect before the panel is checked.
  driver.clickAt(200, 480);
  driver.frame();
  ASSERT_TRUE(game.optionsOpen);
}

// Ends the run as closing the window does: the close event, then the frame loop until it stops.
void closeWindow() {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // The event carries the game window's id, so it arrives as that window's close. The file is read
  // only after runFrameLoop returns.
  close.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(game.window->getWindowHandle()));
  SDL_PushEvent(&close);
  runFrameLoop();
}

// Plays one run: the settings file it starts with, the presses on the title's options panel;
// returns the settings file the run leaves behind.
std::string runWithSettings(const std::string& before,
                            const std::vector<std::pair<int, int>>& presses,
                            const std::vector<std::string>& arguments = {}) {
  GameDriverOptions options;
  // An empty text means no settings file at all, so the run starts from the defaults.
  if (!before.empty()) options.programFiles["settings.conf"] = before;
  GameDriver driver(options, arguments);
  EXPECT_TRUE(driver.started()) << driver.startError();
  // A run that fails to start yields empty text.
  if (!driver.started()) return {};
  reachTitle(driver);
  // The panel is opened only when there is something to press.
  if (!presses.empty()) openTitleOptions(driver);
  for (auto [x, y] : presses) driver.clickAt(x, y);
  closeWindow();
  return readFile(driver.folder.file("settings.conf"));
}

TEST(SettingsKept, MusicAndWindowChosenOnTheTitleAreThereAtTheNextStart) {
  // The music bar's second segment, then the full-screen box.
  const std::string after = runWithSettings("", {{489, 380}, {620, 295}});
  ASSERT_FALSE(after.empty());

  GameDriverOptions options;
  options.programFiles["settings.conf"] = after;
  GameDriver driver(options);
  ASSERT_TRUE(driver.started()) << driver.startError();
  // The music bar's second segment gives 20. Effects stay at 50, and the full-screen box turned
  // the default full screen off.
  EXPECT_EQ(game.musicVolume, 20);
  EXPECT_EQ(game.soundVolume, 50);
  EXPECT_FALSE(game.fullScreen);
  EXPECT_FALSE(game.window->isFullScreen());
  reachTitle(driver);
  openTitleOptions(driver);
  // Opening the panel again keeps the stored volume.
  EXPECT_EQ(game.musicVolume, 20);
}

TEST(SettingsKept, WindowedRunLeavesTheFilesFullScreenAsItWas) {
  const std::string after =
      runWithSettings("# kept\nfull_screen = yes\nhint = 1\n", {{463, 340}}, {"--windowed"});
  EXPECT_EQ(after,
            "full_screen = yes\neffects_volume = 10\nmusic_volume = 30\nreduced_motion = no\n"
            "# kept\nhint = 1\n");
}

TEST(SettingsKept, DamagedFileGivesTheDefaultsAndTheGamePlays) {
  GameDriverOptions options;
  // The first line is good, but the damaged second line sends every setting back to its default,
  // music included.
  options.programFiles["settings.conf"] = "music_volume = 20\nfull_screen = sometimes\n";
  testing::internal::CaptureStderr();
  GameDriver driver(options);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(driver.started()) << driver.startError();
  // The complaint on stderr names the file.
  EXPECT_NE(errors.find("settings.conf"), std::string::npos) << errors;
  EXPECT_TRUE(game.fullScreen);
  EXPECT_EQ(game.soundVolume, 50);
  EXPECT_EQ(game.musicVolume, 30);

  startGameFromModeSelect(driver, 1);
  ASSERT_EQ(game.screenState, Playing);
  const int cell = largestGroupCell(game.board);
  ASSERT_GE(cell, 0);
  // A removal that scores shows the game plays normally on the defaults.
  removeGroupByPressing(driver, cell);
  EXPECT_GT(game.puzzle.score, 0u);
}

}  // namespace
