/*
 * Reads and writes the key = value settings file and keeps its comments and unknown lines so that
 * they are written back. loadSettings parses the file into the file-scope `stored` copy, falls
 * back to the defaults on any damage, and copies full screen and the volumes into `game`.
 * rememberFullScreen and rememberVolumes copy `game`'s values back into `stored` and rewrite the
 * whole file. chooseWindowForThisRun only has an effect when it is called before loadSettings.
 */
#include "game/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "game/game_context.h"
#include "media/tools/file_write.h"
#include "media/tools/program_folder.h"

namespace {

constexpr const char* kFileName = "settings.conf";
constexpr size_t kMaxFileBytes = 64 * 1024;

// What the file said (or the defaults), written back with the changes of this run.
Settings stored;
// When set, this run starts windowed, but `stored.fullScreen` keeps the file's value, so the
// preference survives until rememberFullScreen writes it.
bool windowForThisRun = false;

std::string_view trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  // For example, "  a=1 " gives first = 2 and last = 4, so the result is "a=1".
  return text.substr(first, last - first + 1);
}

bool parseYesNo(std::string_view value, bool& out) {
  if (value == "yes" || value == "true" || value == "1") {
    out = true;
    return true;
  }
  if (value == "no" || value == "false" || value == "0") {
    out = false;
    return true;
  }
  return false;
}

// A volume: a whole number from 0 to 100.
bool parseVolume(std::string_view value, int32_t& out) {
  // At most three digits, so the sum cannot overflow. "0100" is refused for its length, and "101"
  // is refused below.
  if (value.empty() || value.size() > 3) return false;
  int32_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number > 100) return false;
  out = number;
  return true;
}

// One line; false when it is damaged.
bool parseLine(std::string_view line, Settings& settings) {
  const std::string_view content = trim(line);
  if (content.empty() || content[0] == '#') {
    // The untrimmed line is kept as it stood, so blank lines and comments come back unchanged.
    settings.otherLines.emplace_back(line);
    return true;
  }
  const size_t equals = content.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = trim(content.substr(0, equals));
  const std::string_view value = trim(content.substr(equals + 1));
  if (key.empty()) return false;
  if (key == "full_screen") return parseYesNo(value, settings.fullScreen);
  if (key == "effects_volume") return parseVolume(value, settings.soundVolume);
  if (key == "music_volume") return parseVolume(value, settings.musicVolume);
  if (key == "reduced_motion") return parseYesNo(value, settings.reducedMotion);
  // An unknown key is kept as a whole line. A repeated known key overwrites the earlier one, so
  // the last one wins.
  settings.otherLines.emplace_back(line);
  return true;
}

std::string configFolder() {
  if (!isInstalledLayout()) return getProgramFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A value that does not start with '/' is ignored. If HOME is unset too, the path comes out as
  // "/.config/tessellix".
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tessellix";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/tessellix";
}

void reportDamaged(const std::string& path) {
  std::fprintf(stderr, "tessellix: the settings file %s cannot be read; using the defaults\n",
               path.c_str());
}

void writeStored() {
  const std::string folder = configFolder();
  std::error_code error;
  // A failure here is ignored: it shows up as the failed write below.
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + '/' + kFileName;
  const std::string text = formatSettings(stored);
  if (!writeFileAtomically(path.c_str(), text.data(), text.size()))
    std::fprintf(stderr, "tessellix: cannot write the settings file %s\n", path.c_str());
}

}  // namespace

bool parseSettings(std::string_view text, Settings& settings) {
  // On any failure the caller's values are restored, so it never sees a half-parsed mix.
  const Settings defaults = settings;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Any control byte other than newline, carriage return and tab marks the whole text as
    // damaged.
    if (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') {
      settings = defaults;
      return false;
    }
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!parseLine(text.substr(start, end - start), settings)) {
      settings = defaults;
      return false;
    }
    // A trailing newline ends the loop: for "a\n", start becomes 2, which equals the size, so no
    // empty last line is added.
    start = end + 1;
  }
  return true;
}

// The four known keys always come first, in a fixed order, so comments that stood above them move
// below them.
std::string formatSettings(const Settings& settings) {
  std::string text;
  text += "full_screen = ";
  text += settings.fullScreen ? "yes\n" : "no\n";
  text += "effects_volume = " + std::to_string(settings.soundVolume) + "\n";
  text += "music_volume = " + std::to_string(settings.musicVolume) + "\n";
  text += "reduced_motion = ";
  text += settings.reducedMotion ? "yes\n" : "no\n";
  for (const std::string& line : settings.otherLines) text += line + "\n";
  return text;
}

std::string settingsFilePath() {
  return configFolder() + '/' + kFileName;
}

void loadSettings() {
  stored = Settings{};
  const std::string path = settingsFilePath();
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    // A folder or a device in its place counts as damaged too.
    const bool regular = std::filesystem::is_regular_file(path, error);
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (regular && file) {
      std::ostringstream bytes;
      bytes << file.rdbuf();
      text = bytes.str();
    }
    // The file is not rewritten here. A damaged file is only replaced, by the defaults with this
    // run's changes, when one of the remember functions next writes it.
    if (!regular || !file || text.size() > kMaxFileBytes || !parseSettings(text, stored)) {
      stored = Settings{};
      reportDamaged(path);
    }
  }
  game.fullScreen = stored.fullScreen && !windowForThisRun;
  game.soundVolume = stored.soundVolume;
  game.musicVolume = stored.musicVolume;
}

void chooseWindowForThisRun(bool window) {
  windowForThisRun = window;
}

void rememberFullScreen() {
  stored.fullScreen = game.fullScreen;
  writeStored();
}

void rememberVolumes() {
  stored.soundVolume = game.soundVolume;
  stored.musicVolume = game.musicVolume;
  writeStored();
}

bool settingsAskReducedMotion() {
  return stored.reducedMotion;
}
