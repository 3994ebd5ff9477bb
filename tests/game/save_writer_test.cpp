// The save's writer thread: requests are carried out in order with the newest winning, a flush
// waits for them, and the thread stops and starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/save_writer.h"
#include "game/saved_game.h"
#include "media/tools/program_folder.h"
#include "puzzle/game_record.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveWriter, TheNewestRequestIsOnDiskAfterAFlush) {
  TempFolder folder;
  const std::string path = folder.file("save.txt");
  SaveWriter writer;
  for (int i = 0; i < 500; ++i) writer.write(path, "text " + std::to_string(i));
  writer.flush();
  EXPECT_EQ(fileText(path), "text 499");

  writer.write(path, "again");
  writer.remove(path);
  writer.flush();
  EXPECT_FALSE(fs::exists(path));

  writer.remove(path);
  writer.write(path, "last");
  writer.stop();  // what was asked is carried out before the thread ends
  EXPECT_EQ(fileText(path), "last");

  writer.write(path, "after a stop");
  writer.flush();
  EXPECT_EQ(fileText(path), "after a stop");
  writer.flush();  // nothing waits: returns at once
}

TEST(SaveWriter, AFileThatCannotBeWrittenIsSaidOnceAndTheWriterGoesOn) {
  TempFolder folder;
  const std::string blocked = folder.file("missing/save.txt");
  const std::string path = folder.file("save.txt");
  SaveWriter writer;
  testing::internal::CaptureStderr();
  writer.write(blocked, "a");
  writer.flush();
  writer.write(blocked, "b");
  writer.flush();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tessellix: cannot save the game in progress to " + blocked +
                      ": No such file or directory\n");
  writer.write(path, "fine");
  writer.flush();
  EXPECT_EQ(fileText(path), "fine");
}

// A game that passes the record's bounds plays on, but its save goes rather than stay behind.
TEST(SavedGameQueue, ARecordPastItsBoundsTakesItsSaveAway) {
  TempFolder folder;
  folder.useAsProgramFolder();
  GameRecord record;
  beginGameRecord(record, 1);
  recordLevel(record, 5);
  recordRemoval(record, 55);
  queueSavedGame(record);
  flushSavedGame();
  EXPECT_EQ(fileText(savedGamePath()), "011N01000005iz");
  for (int i = 0; i < kGameRecordMaxActionsPerLevel; ++i) recordUndo(record);
  ASSERT_TRUE(record.pastBounds);
  queueSavedGame(record);
  stopSavedGameWriter();
  EXPECT_FALSE(fs::exists(savedGamePath()));
  setProgramFolderForTesting(nullptr);
}

}  // namespace
