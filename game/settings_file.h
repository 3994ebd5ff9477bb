#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The settings the game remembers from run to run: full screen or window, the two volumes and
// reduced motion. They live in a small text file, one "key = value" line each:
//
//   full_screen = yes
//   effects_volume = 50
//   music_volume = 30
//   reduced_motion = no
//
// beside the binary for a portable copy, in $XDG_CONFIG_HOME/tessellix (by default
// ~/.config/tessellix) when installed. Blank lines, "#" comments and keys this version does
// not know are kept as they are when the file is written again.

struct Settings {
  bool fullScreen = true;
  int32_t soundVolume = 50;
  int32_t musicVolume = 30;
  bool reducedMotion = false;
  // Every line that is not one of the keys above, in the order read.
  std::vector<std::string> otherLines;
};

// Reads the text of a settings file into `settings`, which should hold the defaults. A
// damaged text (a line without '=', a value out of range, a control byte) gives false and
// leaves `settings` at its defaults. A key missing from the text keeps its default.
bool parseSettings(std::string_view text, Settings& settings);

// The text of a settings file holding `settings`, ending in a newline.
std::string formatSettings(const Settings& settings);

// Where the settings file is read from and written to.
std::string settingsFilePath();

// Start-up: reads the settings file and sets the game's full screen and volumes from it. A
// missing file gives the defaults; a damaged or unreadable one too, with a line on stderr.
// A window chosen for this run on the command line wins over the file's full screen.
void loadSettings();

// From the command line: this run plays in a window whatever the file says, and the file's
// full-screen setting stays as it is unless the player switches it on the options panel.
void chooseWindowForThisRun(bool window);

// The options panel changed a setting: the file is written again with the game's current
// values (full screen only after the player switched it).
void rememberFullScreen();
void rememberVolumes();

// The reduced-motion setting the file gave at start-up.
bool settingsAskReducedMotion();
