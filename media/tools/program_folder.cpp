#include "media/tools/program_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>

#include "media/window/clock.h"

namespace {

constexpr size_t kPathLimit = 1024;

char programFolder[kPathLimit + 1];
bool folderKnown = false;
bool folderPinned = false;  // a test chose the folder; the program's own path is not read
char assetPath[kPathLimit + 1];

void storeFolder(const char* path) {
  std::snprintf(programFolder, sizeof programFolder, "%s", path);
  // Cut at the last slash; a path with no slash after its first character is kept whole.
  char* cut = std::strrchr(programFolder, '/');
  if (cut != nullptr && cut != programFolder) *cut = '\0';
  folderKnown = true;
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
  if (!folderKnown) initProgramFolder();
  return programFolder;
}

void setProgramFolderForTesting(const char* folder) {
  folderPinned = folder != nullptr;
  folderKnown = folderPinned;
  if (folderPinned) std::snprintf(programFolder, sizeof programFolder, "%s", folder);
}

const char* makeAssetPath(const char* relative) {
  if (!folderKnown) initProgramFolder();
  if (relative[0] == '\\' || relative[0] == ':' || relative[0] == '/') ++relative;
  std::string joined = relative[0] != '\0' && relative[1] == ':'
                           ? std::string(relative)
                           : std::string(programFolder) + '/' + relative;
  // Longer results are cut at the buffer's limit.
  size_t length = std::min(joined.size(), kPathLimit);
  std::memcpy(assetPath, joined.data(), length);
  assetPath[length] = '\0';
  for (char* c = assetPath; *c != '\0'; ++c) {
    if (*c == '\\') *c = '/';
  }
  return assetPath;
}
