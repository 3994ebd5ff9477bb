#pragma once

#include <cstddef>
#include <cstdint>

// The player file "player.raw" in the program folder: the 15 bytes of the player's name as it
// is kept in memory, the characters and then zero bytes to the end. No header.

constexpr size_t kPlayerNameBytes = 15;
constexpr size_t kPlayerNameMaxLength = kPlayerNameBytes - 1;

// Turns up to 15 bytes of a player file into a name: the characters up to the first zero byte,
// at most 14 of them, and zeros in every byte after. Bytes the name entry never types are kept
// as they are; they are drawn by the font and escaped when the name is sent.
void decodePlayerName(const uint8_t* bytes, size_t size, char (&name)[kPlayerNameBytes]);

// Start-up: reads the player file into `name`; a missing or unreadable file leaves it empty.
void loadPlayerName(char (&name)[kPlayerNameBytes]);

// Writes the 15 bytes of `name`, replacing the old file in one step so that it never holds half
// a name. Returns whether the file was written; the game reports nothing either way.
bool savePlayerName(const char (&name)[kPlayerNameBytes]);
