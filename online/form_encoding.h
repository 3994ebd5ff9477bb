#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The form body of a score submission: fields "name=value" joined by '&'.

// Appends a text value: ASCII letters and digits as they are, a space as '+', every other byte
// as '%' and two lowercase hexadecimal digits of its unsigned value.
void appendFormText(std::string& body, std::string_view text);

// Appends a number in unsigned decimal.
void appendFormNumber(std::string& body, uint32_t value);

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Splits a form body into its fields and decodes each value ('+' is a space, "%xx" a byte).
// Returns nothing for a field without '=', an empty name, or a '%' not followed by two
// hexadecimal digits. Names are taken as they are (they are never escaped).
std::optional<FormFields> parseFormBody(std::string_view body);
