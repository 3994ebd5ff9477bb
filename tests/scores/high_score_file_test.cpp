/*
 * Checks reading and writing the high-score file HS.raw in the program folder. The file holds 30
 * records of 28 bytes, ten for each of three modes in file order, 840 bytes in all. Each test
 * points the folder at a new temporary directory, and recordBytes builds the bytes a record should
 * have, so files and tables can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/tools/program_folder.h"
#include "scores/high_score_file.h"

namespace {

namespace fs = std::filesystem;

// Points the program folder at a fresh temporary folder for each test.
class HighScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six Xs in place and creates the directory, which is why the string must
    // be writable.
    std::string pattern = (fs::temp_directory_path() / "tx_scores_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // Set before any load or save, so each test writes only inside its own folder.
    setProgramFolderForTesting(folder_.c_str());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path file() const { return fs::path(folder_) / "HS.raw"; }

  std::vector<uint8_t> readFile() const {
    std::ifstream in(file(), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  }

  void writeFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(file(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  std::string folder_;
};

// One 28-byte record as the file holds it.
std::vector<uint8_t> recordBytes(const char* name, uint32_t score, int32_t level, int32_t isNew) {
  // The layout is name bytes 0 to 14, zero-padded, and spare byte 15. Score, level and isNew
  // follow as four little-endian bytes each, at 16, 20 and 24.
  std::vector<uint8_t> bytes(28, 0);
  // At most 15 name bytes are copied, so the spare byte stays zero.
  std::memcpy(bytes.data(), name, std::strlen(name) < 15 ? std::strlen(name) : 15);
  for (int b = 0; b < 4; ++b) {
    bytes[16 + b] = static_cast<uint8_t>(score >> (8 * b));
    bytes[20 + b] = static_cast<uint8_t>(static_cast<uint32_t>(level) >> (8 * b));
    bytes[24 + b] = static_cast<uint8_t>(static_cast<uint32_t>(isNew) >> (8 * b));
  }
  return bytes;
}

TEST_F(HighScoreFile, FirstStartWritesTheDefaultTable) {
  ASSERT_FALSE(fs::exists(file()));
  HighScoreTable table;
  loadHighScores(table);

  const std::vector<uint8_t> bytes = readFile();
  // 30 records × 28 bytes.
  ASSERT_EQ(bytes.size(), 840u);
  EXPECT_EQ(table.entries[0][0].score, 200000u);
  EXPECT_EQ(table.entries[0][0].level, 3);
  EXPECT_EQ(table.entries[2][9].score, 330000u);
  EXPECT_EQ(table.entries[2][9].level, 1);
  // Records in file order, little-endian: mode 1 entry 1 first, mode 3 entry 10 last.
  const HighScoreEntry& first = table.entries[0][0];
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28),
            recordBytes(std::string(highScoreName(first)).c_str(), 200000, 3, 0));
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 28, bytes.end()),
            recordBytes(std::string(highScoreName(table.entries[2][9])).c_str(), 330000, 1, 0));

  // Only the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(HighScoreFile, SavedTableComesBackAfterARestartWithItsNewMark) {
  HighScoreTable table;
  loadHighScores(table);
  // Mode 2 lands in entries[1], and this score takes its first place.
  insertHighScore(table, 2, "PLAYER ONE!", 1234567, 7);
  // Setting the spare byte checks that it also survives the save and the load.
  table.entries[2][4].spare = 0x33;
  ASSERT_TRUE(saveHighScores(table));

  HighScoreTable reloaded;
  loadHighScores(reloaded);
  // Equal down to the last byte, spare byte and new mark included.
  EXPECT_EQ(std::memcmp(&reloaded, &table, sizeof table), 0);
  EXPECT_EQ(highScoreName(reloaded.entries[1][0]), "PLAYER ONE!");
  EXPECT_EQ(reloaded.entries[1][0].isNew, 1);
  EXPECT_EQ(readFile().size(), 840u);
}

TEST_F(HighScoreFile, DamagedFilesGiveTheirWholeRecordsAndNothingElse) {
  const std::vector<uint8_t> record = recordBytes("KEEP", 4242, 5, 1);
  struct Case {
    const char* name;
    size_t size;
    int wholeRecords;
  };
  for (const Case& c :
       {Case{"empty", 0, 0}, Case{"short of one record", 27, 0}, Case{"one record", 28, 1},
        Case{"two and a half", 70, 2}, Case{"exact", 840, 30}, Case{"too long", 5000, 30}}) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < c.size) bytes.insert(bytes.end(), record.begin(), record.end());
    // resize cuts the repeated records to the case's size, which can leave a partial last record.
    bytes.resize(c.size);
    writeFile(bytes);

    HighScoreTable table;
    // Filling the defaults first shows that a load replaces every entry and zeroes those the file
    // cannot fill.
    fillDefaultHighScores(table);
    loadHighScores(table);
    for (int i = 0; i < 30; ++i) {
      const HighScoreEntry& entry = table.entries[i / 10][i % 10];
      if (i < c.wholeRecords) {
        EXPECT_EQ(highScoreName(entry), "KEEP") << c.name << " record " << i;
        EXPECT_EQ(entry.score, 4242u);
        EXPECT_EQ(entry.level, 5);
        EXPECT_EQ(entry.isNew, 1);
      } else {
        const HighScoreEntry empty{};
        EXPECT_EQ(std::memcmp(&entry, &empty, sizeof entry), 0)
            << c.name << " record " << i << " should be empty";
      }
    }
    // A file that was there is never replaced by the defaults when read.
    EXPECT_EQ(readFile().size(), c.size) << c.name;
  }
}

TEST_F(HighScoreFile, NameWithoutZeroByteIsReadUpToItsFifteenthByte) {
  std::vector<uint8_t> bytes = recordBytes("ABCDEFGHIJKLMNO", 7, 1, 0);
  bytes[15] = 'Z';  // the spare byte is not part of the name
  writeFile(bytes);
  HighScoreTable table;
  loadHighScores(table);
  // With no zero byte, the name ends at the fifteenth byte.
  EXPECT_EQ(highScoreName(table.entries[0][0]), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(table.entries[0][0].spare, 'Z');
  EXPECT_EQ(table.entries[0][0].score, 7u);
}

TEST_F(HighScoreFile, UnwritableFolderLeavesTheTableInMemory) {
  const std::string missing = folder_ + "/no/such/folder";
  setProgramFolderForTesting(missing.c_str());
  HighScoreTable table;
  loadHighScores(table);  // defaults, and the failed write is not an error
  EXPECT_EQ(table.entries[0][0].score, 200000u);
  // 150001 ranks sixth among mode 1's defaults, at index 5.
  insertHighScore(table, 1, "STAYS", 150001, 2);
  EXPECT_FALSE(saveHighScores(table));
  EXPECT_EQ(highScoreName(table.entries[0][5]), "STAYS");
  // Saving does not create the missing folders.
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(HighScoreFile, SaveReplacesTheOldFileWhole) {
  writeFile(std::vector<uint8_t>(2000, 0xee));
  HighScoreTable table;
  fillDefaultHighScores(table);
  ASSERT_TRUE(saveHighScores(table));
  const std::vector<uint8_t> bytes = readFile();
  ASSERT_EQ(bytes.size(), 840u);
  HighScoreTable reloaded;
  // decodeHighScores reports 30 whole records from the saved bytes.
  EXPECT_EQ(decodeHighScores(bytes.data(), bytes.size(), reloaded), 30);
  EXPECT_EQ(std::memcmp(&reloaded, &table, sizeof table), 0);
  // Only the file itself is left in the folder, with nothing else written next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
