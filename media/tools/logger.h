#pragma once

// The media layer's logger with its four files ("infos.log", "errors.log", "fatals.log",
// "debug.log") in the program folder. Mode 1 opens and writes them; mode 2, the one the game
// starts in, writes nothing and creates no file.
enum class LogLevel { Info, Error, Fatal, Debug };

void startLogger(int mode);
void stopLogger();
void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
