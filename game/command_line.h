#pragma once

#include <string>

// The game's command line:
//   tessellix [--windowed] [--reduced-motion] [--daily] [--score-server HOST:PORT]
//   tessellix --help | --version
// Options are read before anything else starts; a bad one ends the program with status 2.
struct CommandLine {
  enum class Action { Play, Help, Version, Error };
  Action action = Action::Play;
  bool windowed = false;        // start in a window instead of full screen
  bool reducedMotion = false;   // still title pattern, transitions shown at their end
  bool daily = false;           // mode select starts with the daily challenge switched on
  std::string scoreServerHost;  // empty: the built-in score server
  int scoreServerPort = 0;
  std::string error;  // what was wrong, for Action::Error
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The text printed by --help, ending in a newline.
std::string commandLineHelp();

// Runs the parsed command line's early part: prints help, the version or the error, or applies
// the settings to the game (window mode, daily switch, score server). Returns -1 when the game
// is to start, otherwise the exit status (0 for help and version, 2 for a bad command line).
int applyCommandLine(const CommandLine& line);
