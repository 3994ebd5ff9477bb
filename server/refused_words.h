#pragma once

#include <string_view>

// Names the server does not put on its list: a name of spaces only, and names that spell one of
// a small set of words (insults, and words that pass the player off as staff). Digits and "!"
// are read as the letters they look like. A short word counts only as a whole word of the name
// (or as the whole name spelt with gaps), so that innocent longer words holding it pass; a long
// word counts anywhere in the name's letters.
bool isRefusedName(std::string_view name);
