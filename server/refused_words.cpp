#include "server/refused_words.h"

#include <array>
#include <string>
#include <vector>

namespace {

// The whole list. Words of up to kShortWord letters are matched as whole words only.
constexpr std::array<std::string_view, 10> kRefusedWords = {
    "ADMIN", "MODERATOR", "SYSOP",  "WEBMASTER", "GAMEMASTER",
    "IDIOT", "MORON",     "STUPID", "BASTARD",   "NAZI",
};
constexpr size_t kShortWord = 5;

char readAsLetter(char c) {
  switch (c) {
    case '0':
      return 'O';
    case '1':
    case '!':
      return 'I';
    case '2':
      return 'Z';
    case '3':
      return 'E';
    case '4':
      return 'A';
    case '5':
      return 'S';
    case '6':
    case '9':
      return 'G';
    case '7':
      return 'T';
    case '8':
      return 'B';
    default:
      return c;
  }
}

bool separates(char c) {
  return c == ' ' || c == '.';
}

// The letters a piece of a name spells. Its closing exclamation marks may be punctuation or
// letters, so both readings are given.
std::array<std::string, 2> readings(std::string_view piece) {
  std::string asLetters;
  for (const char c : piece) {
    const char letter = readAsLetter(c);
    if (letter >= 'A' && letter <= 'Z') asLetters.push_back(letter);
  }
  while (!piece.empty() && piece.back() == '!') piece.remove_suffix(1);
  std::string asPunctuation;
  for (const char c : piece) {
    const char letter = readAsLetter(c);
    if (letter >= 'A' && letter <= 'Z') asPunctuation.push_back(letter);
  }
  return {asLetters, asPunctuation};
}

}  // namespace

bool isRefusedName(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return true;

  // The whole name without its gaps, and each of its words.
  const std::array<std::string, 2> whole = readings(name);
  std::vector<std::string> words;
  size_t start = 0;
  while (start < name.size()) {
    size_t end = start;
    while (end < name.size() && !separates(name[end])) ++end;
    if (end > start) {
      for (std::string& reading : readings(name.substr(start, end - start))) {
        words.push_back(std::move(reading));
      }
    }
    start = end + 1;
  }

  for (const std::string_view word : kRefusedWords) {
    for (const std::string& reading : whole) {
      if (word.size() > kShortWord ? reading.find(word) != std::string::npos : reading == word) {
        return true;
      }
    }
    if (word.size() > kShortWord) continue;
    for (const std::string& reading : words) {
      if (reading == word) return true;
    }
  }
  return false;
}
