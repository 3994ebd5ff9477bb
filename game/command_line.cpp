/*
 * Turns the program's arguments into a CommandLine and then acts on it. parseCommandLine reads the
 * arguments from left to right. --help and --version end the reading at once, the flags set their
 * fields, and --score-server takes its address either from the next argument or after an '='.
 * Anything else ends the reading with an Error that carries a message. applyCommandLine then
 * prints the help, the version or the error and returns an exit status, or, for Play, passes the
 * choices on to the game and returns -1 so the caller goes on to start it.
 */
#include "game/command_line.h"

#include <cstdio>

#include "game/game_context.h"
#include "game/reduced_motion.h"
#include "game/settings_file.h"
#include "online/online_config.h"

namespace {

// Builds a fresh Error result. Everything parsed before the bad argument is dropped, so none of it
// gets applied.
CommandLine failure(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = std::move(message);
  return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Starts at 1 to skip the program name. A flag given twice stays set, and a later --score-server
  // overwrites the earlier host and port.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Whichever comes first decides. "--help --bogus" gives Help, but "--bogus --help" gives an
    // Error, because reading stops at the first bad argument.
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (arg == "--windowed") {
      line.windowed = true;
      continue;
    }
    if (arg == "--reduced-motion") {
      line.reducedMotion = true;
      continue;
    }
    if (arg == "--daily") {
      line.daily = true;
      continue;
    }
    const std::string server = "--score-server";
    // rfind(prefix, 0) == 0 tests whether arg starts with "--score-server=", so
    // "--score-server=host:80" yields "host:80". "--score-serverx" matches neither form and falls
    // through to the unknown-option error.
    if (arg == server || arg.rfind(server + "=", 0) == 0) {
      std::string value;
      if (arg == server) {
        if (i + 1 >= argc) return failure("option '--score-server' needs HOST:PORT");
        // The pre-increment consumes the value, so the loop does not read it again as an option.
        value = argv[++i];
      } else {
        value = arg.substr(server.size() + 1);
      }
      // If parseServerAddress returns false, the whole line becomes an Error that quotes the
      // value.
      if (!parseServerAddress(value, line.scoreServerHost, line.scoreServerPort))
        return failure("'" + value + "' is not HOST:PORT (a port from 1 to 65535)");
      continue;
    }
    // The empty() check keeps arg[0] in range. An empty argument is reported as unexpected ''.
    if (!arg.empty() && arg[0] == '-') return failure("unknown option '" + arg + "'");
    return failure("unexpected argument '" + arg + "'");
  }
  return line;
}

std::string commandLineHelp() {
  return "Usage: tessellix [OPTION]...\n"
         "Tessellix, a tile puzzle played with the mouse.\n"
         "\n"
         "  --windowed                start in a window instead of full screen\n"
         "  --reduced-motion          keep the title still and show transitions at their end\n"
         "  --daily                   start with the daily challenge switched on: every\n"
         "                            player gets the same levels each day (UTC; the\n"
         "                            variable TESSELLIX_DATE=YYYY-MM-DD sets the day)\n"
         "  --score-server HOST:PORT  post online scores to this score server and open its\n"
         "                            web pages (default " +
         std::string(kScoreServerHost) + ":" + std::to_string(kScoreServerPort) +
         ")\n"
         "  -h, --help                show this help and exit\n"
         "  --version                 show the version and exit\n"
         "\n"
         "Keys:\n"
         "  Tab, Shift+Tab, arrows    show and move the focus over the controls\n"
         "  arrows in play            show and move the cursor over the board's cells\n"
         "                            (Tab reaches the Undo button and the options tab)\n"
         "  Left, Right               on a volume bar: lower or raise the level\n"
         "  Enter, Space              press the focused control or the cursor's cell;\n"
         "                            continue after a level\n"
         "  U, Backspace, Ctrl+Z      in play, undo the last removal\n"
         "  Escape                    go back; in play, open or close the options panel\n"
         "  letters, digits, Space    type the name; Backspace erases, Enter submits\n"
         "  gamepad                   d-pad or left stick as the arrows, A as Enter,\n"
         "                            B and Start as Escape, X and Y as U\n";
}

// The returned statuses are 0 for help and version and 2 for a bad command line. Error text goes
// to stderr with a pointer to --help.
int applyCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(commandLineHelp().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("tessellix %s\n", TX_VERSION);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "tessellix: %s\nTry 'tessellix --help' for more information.\n",
                   line.error.c_str());
      return 2;
    case CommandLine::Action::Play:
      break;
  }
  // The window and reduced-motion choices are passed on even when false. fullScreen, the daily
  // switch and the score server change only when their option was given, and are otherwise left as
  // they are.
  chooseWindowForThisRun(line.windowed);
  askReducedMotionForThisRun(line.reducedMotion);
  if (line.windowed) game.fullScreen = false;
  if (line.daily) game.daily.on = true;
  // An empty host means no --score-server was given, so the built-in server stays in use.
  if (!line.scoreServerHost.empty()) setScoreServer(line.scoreServerHost, line.scoreServerPort);
  return -1;
}
