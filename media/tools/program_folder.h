#pragma once

#include <cstddef>
#include <string>

// The program folder, the asset paths that every data file name of the game passes through, and
// the folder where the game keeps the files it writes. Main thread only: the results of the
// const char* functions live in shared static buffers.
//
// Two layouts are recognised from where the binary lies:
//   portable   a "data" folder beside the binary (the build folder, an unpacked copy): the data
//              is read from there and the game's own files are written beside the binary.
//   installed  the binary in PREFIX/bin and the data in PREFIX/share/tessellix/data: the data
//              is read from there and the game's own files go to the user's data folder,
//              $XDG_DATA_HOME/tessellix or ~/.local/share/tessellix, made when first written.
// Anything else counts as portable, so a copy without its data fails as it always did.

// Reads the running program's path, keeps its folder (no trailing slash), finds the layout and
// starts the clock.
void initProgramFolder();

// The folder of the running program, computed on first use.
const char* getProgramFolder();

// True when the binary lies in an installed tree (see above).
bool isInstalledLayout();

// The folder the data names ("data/font.ttf", ...) are relative to: the program folder for a
// portable copy, PREFIX/share/tessellix when installed.
const char* getAssetFolder();

// Joins the asset folder and a relative name with '/', turning backslashes into slashes.
// One leading '/', '\' or ':' is skipped; a name whose second character is ':' (a drive letter)
// is taken as absolute and copied unchanged apart from the slashes. The result is cut at
// 1024 bytes and lives in one static buffer that the next call overwrites.
const char* makeAssetPath(const char* relative);

// Where the game's own files go (high scores, player name, logs): the program folder for a
// portable copy, the user's data folder when installed. Not created here.
std::string getUserFolder();

// A file of the game's own in the user folder, for reading: getUserFolder() + '/' + name.
std::string makeUserFilePath(const char* name);

// Installed: creates the user folder (with its parents) when it is missing; a portable copy's
// folder is never made. A folder that cannot be made
// is reported once on stderr; the game goes on without it. Returns whether the folder exists.
bool prepareUserFolder();

// Where the game keeps the state of a game in progress: the program folder for a portable copy,
// the user's state folder when installed, $XDG_STATE_HOME/tessellix or
// ~/.local/state/tessellix. Not created here.
std::string getStateFolder();

// Installed: creates the state folder (with its parents) when it is missing, as
// prepareUserFolder does for the user folder. Returns whether the folder exists.
bool prepareStateFolder();

// Writes one of the game's own files into the user folder, creating the folder when needed,
// replacing the old file in one step. A file that cannot be written is reported on stderr and
// the old file stays as it was. Returns whether the file was written.
bool saveUserFile(const char* name, const void* bytes, size_t size);

// Where a screenshot of this name goes: beside the binary for a portable copy; when installed,
// a "Tessellix" folder in the user's pictures folder if the user has one, else the user folder.
// The folder is created here; a failure is reported on stderr (the path is still returned).
std::string makeScreenshotPath(const char* name);

// Tests point the program folder somewhere of their own (a temporary folder) so that the files
// the game writes beside itself do not collide. The folder stays until the next call; nullptr
// goes back to the running program's folder.
void setProgramFolderForTesting(const char* folder);
