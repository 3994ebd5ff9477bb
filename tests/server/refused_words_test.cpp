// The names the server keeps off its list, and look-alike names it lets through.
#include "server/refused_words.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a name with its expected verdict and a reason that is printed on failure. Refused
// rows cover digits and ! read as letters, full stops and gaps inside a spelt-out word, and blank
// or empty names. Allowed rows show that a short word counts only as a whole word or as the whole
// name, so it passes when it is embedded in a longer word, starts one, or has a letter after it.
TEST(RefusedWords, TableOfNames) {
  const struct {
    const char* name;
    bool refused;
    const char* why;
  } cases[] = {
      {"ADMIN", true, "a short word, whole"},
      {"THE ADMIN!", true, "a closing ! is punctuation"},
      {"ADM!N", true, "! inside a word reads as I"},
      {"!D!OT", true, "! at the start of a word reads as I"},
      {"AD.MIN", true, "the whole name spelt with a full stop in it"},
      {"A D M I N", true, "the whole name spelt with gaps"},
      {"4DM1N", true, "4 and 1"},
      {"BIG IDIOT", true, "a short word as the second word"},
      {"M0R0N 0N3", true, "0 and 3"},
      {"5Y5OP", true, "5"},
      {"NA2I", true, "2 reads as Z"},
      {"84STARD", true, "8 reads as B"},
      {"6AMEMASTER", true, "6 reads as G"},
      {"9AMEMASTER", true, "9 reads as G"},
      {"M0D3R4T0R", true, "a long word"},
      {"XWEBMASTERX", true, "a long word inside another"},
      {"SO STUPID!!", true, "a long word before exclamation marks"},
      {" ", true, "one space"},
      {"              ", true, "fourteen spaces"},
      {"", true, "nothing"},
      {"BADMINTON", false, "a short word inside a longer one"},
      {"BAD MINTON", false, "the whole name without gaps is not the word"},
      {"NAZIR", false, "a short word at the start of a longer one"},
      {"MORONI ARCH", false, "a short word with a letter after it"},
      {"ANONYMOUS", false, "an ordinary name"},
      {"PLAYER ONE!", false, "an ordinary name with a closing !"},
      {"ADAM", false, "shares letters with a word"},
      {"MINDY", false, "shares letters with a word"},
      {" BOB ", false, "spaces around a name"},
      {"2048 FAN", false, "digits that spell nothing"},
      {"...", false, "punctuation only is not blank"},
  };
  // The name is printed in quotes so that empty, all-space and space-padded names stay visible in
  // the failure message.
  for (const auto& c : cases) {
    EXPECT_EQ(isRefusedName(c.name), c.refused) << '"' << c.name << "\": " << c.why;
  }
}

}  // namespace
