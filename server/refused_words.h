#pragma once

#include <string_view>

// Names the server does not put on its list: those that contain one of a small set of words
// (insults, and words that pass the player off as staff), looked for in the name's letters
// with spaces and punctuation removed and the usual digit look-alikes read as letters.
bool isRefusedName(std::string_view name);
