#pragma once

#include <optional>
#include <string>
#include <string_view>

// The form payload travels enciphered: every byte is XORed with the key byte of the same index
// (the key repeats), complemented, and written as two lowercase hexadecimal digits. A 7-bit body
// therefore becomes exactly twice as long, every byte giving a pair from "80" to "ff".

// Enciphers plain text with the key and returns the hexadecimal digits (without "data=").
std::string encipherPayload(std::string_view plain, std::string_view key);

// Undoes encipherPayload. Accepts upper- or lowercase digits; returns nothing for an odd length,
// a character that is not a hexadecimal digit, or an empty key.
std::optional<std::string> decipherPayload(std::string_view hex, std::string_view key);
