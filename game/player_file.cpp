#include "game/player_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "media/tools/program_folder.h"

namespace {

constexpr const char* kFileName = "player.raw";

}  // namespace

void decodePlayerName(const uint8_t* bytes, size_t size, char (&name)[kPlayerNameBytes]) {
  std::memset(name, 0, sizeof name);
  const size_t available = size < kPlayerNameMaxLength ? size : kPlayerNameMaxLength;
  for (size_t i = 0; i < available && bytes[i] != 0; ++i) name[i] = static_cast<char>(bytes[i]);
}

void loadPlayerName(char (&name)[kPlayerNameBytes]) {
  std::memset(name, 0, sizeof name);
  const std::string path = makeUserFilePath(kFileName);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  uint8_t bytes[kPlayerNameBytes] = {};
  const size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  decodePlayerName(bytes, got, name);
}

bool savePlayerName(const char (&name)[kPlayerNameBytes]) {
  // Written as the canonical 15 bytes even if the memory behind the terminator were not zero.
  char bytes[kPlayerNameBytes] = {};
  std::memcpy(bytes, name, strnlen(name, kPlayerNameMaxLength));
  // Replaced whole, in the user's folder when the game is installed; a failure is reported on
  // stderr and the game goes on.
  return saveUserFile(kFileName, bytes, sizeof bytes);
}
