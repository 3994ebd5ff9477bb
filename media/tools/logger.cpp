/*
 * Keeps one FILE per LogLevel in a static array indexed by the enum's value. startLogger opens all
 * four files for mode 1, and logMessage writes only to a level whose file is open.
 */
#include "media/tools/logger.h"

#include <cstdarg>
#include <cstdio>

#include "media/tools/program_folder.h"

namespace {

FILE* logFiles[4] = {};
const char* const kLogNames[4] = {"infos.log", "errors.log", "fatals.log", "debug.log"};

}  // namespace

void startLogger(int mode) {
  // Restarting closes the earlier files first, so any mode other than 1 simply turns logging off.
  stopLogger();
  if (mode != 1 || !prepareUserFolder()) return;
  // "w" truncates earlier logs; a file that fails to open stays null, and its level is dropped.
  for (int i = 0; i < 4; ++i) logFiles[i] = std::fopen(makeUserFilePath(kLogNames[i]).c_str(), "w");
}

void stopLogger() {
  for (FILE*& file : logFiles) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }
}

void logMessage(LogLevel level, const char* format, ...) {
  FILE* file = logFiles[static_cast<int>(level)];
  if (file == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  // Flushing after each message hands every line to the system at once rather than leaving it in
  // the buffer.
  std::fflush(file);
}
