// The save of the game in progress against a process killed while it writes: a child saves two
// records of different sizes in turn through the writer thread as fast as it can and is killed
// at random moments; each time the save on disk is one of the two, whole, and the leftovers of
// the cut write go at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "game/save_writer.h"
#include "game/saved_game.h"
#include "media/tools/program_folder.h"
#include "puzzle/game_record.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

GameRecord recordWith(int levels, int actionsPerLevel) {
  GameRecord record;
  beginGameRecord(record, 2);
  for (int level = 0; level < levels; ++level) {
    recordLevel(record, 1000u + static_cast<uint32_t>(level));
    for (int a = 0; a < actionsPerLevel; ++a) recordRemoval(record, a % 100);
  }
  return record;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int leftovers(const std::string& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string() != kSavedGameFileName ? 1 : 0;
  return count;
}

TEST(SavedGameCrash, KilledWhileSavingLeavesTheOldSaveOrTheNewOneWhole) {
  TempFolder folder;
  folder.useAsProgramFolder();
  const GameRecord small = recordWith(1, 3);
  const GameRecord large = recordWith(kGameRecordMaxLevels, kGameRecordMaxActionsPerLevel);
  const std::string smallText = encodeGameRecord(small);
  const std::string largeText = encodeGameRecord(large);
  // The kills are spread over about two rounds of the child's saves, however fast the disk.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(writeSavedGame(large));
  ASSERT_TRUE(writeSavedGame(small));
  const auto pairMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
  std::uniform_int_distribution<useconds_t> delay(
      100, static_cast<useconds_t>(std::max<long long>(2000, 2 * pairMicroseconds)));

  std::mt19937 random(2026);
  int sawSmall = 0, sawLarge = 0, cutWrites = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As the game saves: through the writer thread, one save after the other.
      SaveWriter writer;
      for (int i = 0;; ++i) {
        writer.write(savedGamePath(), i % 2 == 0 ? largeText : smallText);
        writer.flush();
      }
    }
    usleep(delay(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string text = fileText(savedGamePath());
    ASSERT_TRUE(text == smallText || text == largeText)
        << "round " << round << ": " << text.size() << " bytes";
    (text == smallText ? sawSmall : sawLarge) += 1;
    cutWrites += leftovers(folder.path()) > 0 ? 1 : 0;
    removeSavedGameLeftovers();
    ASSERT_EQ(leftovers(folder.path()), 0);
  }
  // The kills landed both between and inside writes.
  EXPECT_GT(sawSmall, 0);
  EXPECT_GT(sawLarge, 0);
  EXPECT_GT(cutWrites, 0);
  setProgramFolderForTesting(nullptr);
}

}  // namespace
