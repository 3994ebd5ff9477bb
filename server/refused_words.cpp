#include "server/refused_words.h"

#include <array>
#include <string>

namespace {

constexpr std::array<std::string_view, 9> kRefusedWords = {
    "ADMIN", "MODERATOR", "SYSOP", "WEBMASTER", "IDIOT", "MORON", "STUPID", "BASTARD", "NAZI",
};

char readAsLetter(char c) {
  switch (c) {
    case '0':
      return 'O';
    case '1':
      return 'I';
    case '3':
      return 'E';
    case '4':
      return 'A';
    case '5':
      return 'S';
    case '7':
      return 'T';
    default:
      return c;
  }
}

}  // namespace

bool isRefusedName(std::string_view name) {
  std::string letters;
  for (const char c : name) {
    const char letter = readAsLetter(c);
    if (letter >= 'A' && letter <= 'Z') letters.push_back(letter);
  }
  for (const std::string_view word : kRefusedWords) {
    if (letters.find(word) != std::string::npos) return true;
  }
  return false;
}
