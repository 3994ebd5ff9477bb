#pragma once

#include <cstddef>
#include <cstdint>

#include "scores/high_score_table.h"

// The score file "HS.raw" in the game's own folder (beside the binary, or the user's data folder
// for an installed game, see getUserFolder): the thirty records one after the other (mode 1
// entries 1 to 10, then mode 2, then mode 3), 28 bytes each, little-endian, no header.

constexpr size_t kHighScoreRecordBytes = 28;
constexpr size_t kHighScoreFileBytes = kHighScoreRecordBytes * kGameModes * kHighScoresPerMode;

// Reads a table from file bytes: as many whole records as `size` holds, in file order; the
// others are left empty. Never reads past `size`. Returns the number of records read.
int decodeHighScores(const uint8_t* bytes, size_t size, HighScoreTable& table);

// Writes the table as the 840 bytes of the file.
void encodeHighScores(const HighScoreTable& table, uint8_t (&bytes)[kHighScoreFileBytes]);

// Start-up: fills the table from "HS.raw"; when the file cannot be opened, fills in the
// defaults and writes them to a new file (the defaults stay in memory if that fails).
void loadHighScores(HighScoreTable& table);

// Writes the whole table to "HS.raw", replacing the old file in one step: a file that cannot be
// written leaves the old one as it was and is reported on stderr. Returns whether the file was
// written.
bool saveHighScores(const HighScoreTable& table);
