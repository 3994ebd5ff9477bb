#include "media/tools/program_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "media/tools/file_write.h"
#include "media/window/clock.h"

namespace {

constexpr size_t kPathLimit = 1024;
// Where an installed binary finds its data, relative to its own folder (PREFIX/bin).
constexpr const char* kInstalledDataFolder = "/../share/tessellix";

char programFolder[kPathLimit + 1];
char assetFolder[kPathLimit + 1];
bool installed = false;
bool folderKnown = false;
bool folderPinned = false;  // a test chose the folder; the program's own path is not read
char assetPath[kPathLimit + 1];
bool userFolderReported = false;  // one message about an unusable folder is enough

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Decides the layout from what lies around the program folder.
void findLayout() {
  const std::string folder = programFolder;
  const std::string shared = folder + kInstalledDataFolder;
  installed = !isFolder(folder + "/data") && isFolder(shared + "/data");
  std::snprintf(assetFolder, sizeof assetFolder, "%s", installed ? shared.c_str() : programFolder);
}

void storeFolder(const char* path) {
  std::snprintf(programFolder, sizeof programFolder, "%s", path);
  // Cut at the last slash; a path with no slash after its first character is kept whole.
  char* cut = std::strrchr(programFolder, '/');
  if (cut != nullptr && cut != programFolder) *cut = '\0';
  folderKnown = true;
  findLayout();
}

void ensureFolderKnown() {
  if (!folderKnown) initProgramFolder();
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// An XDG base folder from the environment: only absolute values count.
std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return homeFolder() + fallbackBelowHome;
}

// The user's pictures folder as the desktop's user-dirs file names it, or empty when there is
// none (no entry, or the entry is the home folder itself, which is what "unset" looks like).
std::string picturesFolder() {
  std::ifstream dirs(xdgFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
  std::string line, value;
  while (std::getline(dirs, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(0, key.size(), key) != 0) continue;
    value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
  }
  if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
  const std::string home = homeFolder();
  if (value.empty() || value[0] != '/' || value == home || value == home + "/") return "";
  return isFolder(value) ? value : "";
}

// mkdir -p. Returns 0 or the errno of the step that failed.
int makeFolders(const std::string& path) {
  if (isFolder(path)) return 0;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  return isFolder(path) ? 0 : ENOTDIR;
}

bool prepareFolder(const std::string& folder) {
  const int error = makeFolders(folder);
  if (error == 0) return true;
  if (!userFolderReported) {
    std::fprintf(stderr, "tessellix: cannot create the folder %s: %s\n", folder.c_str(),
                 std::strerror(error));
    userFolderReported = true;
  }
  return false;
}

}  // namespace

void initProgramFolder() {
  if (folderPinned) {
    startClock();
    return;
  }
  char exe[kPathLimit + 1] = {};
  ssize_t length = readlink("/proc/self/exe", exe, kPathLimit);
  if (length <= 0) {
    storeFolder(".");
  } else {
    exe[length] = '\0';
    storeFolder(exe);
  }
  startClock();
}

const char* getProgramFolder() {
  ensureFolderKnown();
  return programFolder;
}

bool isInstalledLayout() {
  ensureFolderKnown();
  return installed;
}

const char* getAssetFolder() {
  ensureFolderKnown();
  return assetFolder;
}

void setProgramFolderForTesting(const char* folder) {
  folderPinned = folder != nullptr;
  folderKnown = folderPinned;
  userFolderReported = false;
  if (folderPinned) {
    std::snprintf(programFolder, sizeof programFolder, "%s", folder);
    findLayout();
  }
}

const char* makeAssetPath(const char* relative) {
  ensureFolderKnown();
  if (relative[0] == '\\' || relative[0] == ':' || relative[0] == '/') ++relative;
  std::string joined = relative[0] != '\0' && relative[1] == ':'
                           ? std::string(relative)
                           : std::string(assetFolder) + '/' + relative;
  // Longer results are cut at the buffer's limit.
  size_t length = std::min(joined.size(), kPathLimit);
  std::memcpy(assetPath, joined.data(), length);
  assetPath[length] = '\0';
  for (char* c = assetPath; *c != '\0'; ++c) {
    if (*c == '\\') *c = '/';
  }
  return assetPath;
}

std::string getUserFolder() {
  ensureFolderKnown();
  if (!installed) return programFolder;
  return xdgFolder("XDG_DATA_HOME", "/.local/share") + "/tessellix";
}

std::string makeUserFilePath(const char* name) {
  return getUserFolder() + '/' + name;
}

// A portable copy writes beside its binary, whose folder is there already: nothing is made.
bool prepareUserFolder() {
  ensureFolderKnown();
  return !installed || prepareFolder(getUserFolder());
}

std::string getStateFolder() {
  ensureFolderKnown();
  if (!installed) return programFolder;
  return xdgFolder("XDG_STATE_HOME", "/.local/state") + "/tessellix";
}

bool prepareStateFolder() {
  ensureFolderKnown();
  return !installed || prepareFolder(getStateFolder());
}

bool saveUserFile(const char* name, const void* bytes, size_t size) {
  if (!prepareUserFolder()) return false;
  const std::string path = makeUserFilePath(name);
  if (writeFileAtomically(path.c_str(), bytes, size)) return true;
  std::fprintf(stderr, "tessellix: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

std::string makeScreenshotPath(const char* name) {
  ensureFolderKnown();
  if (!installed) return std::string(programFolder) + '/' + name;
  const std::string pictures = picturesFolder();
  const std::string folder = pictures.empty() ? getUserFolder() : pictures + "/Tessellix";
  prepareFolder(folder);
  return folder + '/' + name;
}
