#pragma once

// The program folder and the asset paths that every file name of the game passes through.
// Main thread only: the results live in shared static buffers.

// Reads the running program's path, keeps its folder (no trailing slash) and starts the clock.
void initProgramFolder();

// The folder of the running program, computed on first use.
const char* getProgramFolder();

// Joins the program folder and a relative name with '/', turning backslashes into slashes.
// One leading '/', '\' or ':' is skipped; a name whose second character is ':' (a drive letter)
// is taken as absolute and copied unchanged apart from the slashes. The result is cut at
// 1024 bytes and lives in one static buffer that the next call overwrites.
const char* makeAssetPath(const char* relative);

// Tests point the program folder somewhere of their own (a temporary folder) so that the files
// the game writes beside itself do not collide. The folder stays until the next call; nullptr
// goes back to the running program's folder.
void setProgramFolderForTesting(const char* folder);
