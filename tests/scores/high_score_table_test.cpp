/*
 * Checks the high score table of three modes with ten entries each: the defaults that
 * fillDefaultHighScores writes, which scores qualifies admits, and how insertHighScore places an
 * entry, drops the lowest, marks only the newcomer as new and copies names into the fixed name
 * field. Each test starts from the defaults, so expected ranks follow from their scores, 200000
 * falling by 10000 per rank and multiplied by the mode. Modes count from 1 and index entries[mode
 * - 1].
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "scores/high_score_table.h"

namespace {

// Gives the names of one mode's entries in rank order; mode is 1-based, so mode 1 reads
// entries[0], and no range check is made.
std::vector<std::string> namesOf(const HighScoreTable& table, int mode) {
  std::vector<std::string> names;
  for (const HighScoreEntry& entry : table.entries[mode - 1]) {
    names.emplace_back(highScoreName(entry));
  }
  return names;
}

TEST(HighScoreDefaults, TenFixedNamesAndDescendingScoresInEveryMode) {
  HighScoreTable table;
  fillDefaultHighScores(table);
  const int levels[] = {3, 3, 3, 2, 2, 2, 1, 1, 1, 1};
  for (int mode = 1; mode <= 3; ++mode) {
    // Every mode holds the same names in the same order as mode 1.
    EXPECT_EQ(namesOf(table, mode), namesOf(table, 1));
    for (int i = 0; i < 10; ++i) {
      const HighScoreEntry& entry = table.entries[mode - 1][i];
      // Rank i of mode m scores (200000 - 10000 * i) * m, so rank 0 of mode 3 is 600000 and rank 9
      // of mode 1 is 110000.
      EXPECT_EQ(entry.score, static_cast<uint32_t>((200000 - 10000 * i) * mode));
      EXPECT_EQ(entry.level, levels[i]);
      EXPECT_EQ(entry.isNew, 0);
      EXPECT_EQ(entry.spare, 0);
      const std::string name(highScoreName(entry));
      EXPECT_GE(name.size(), 4u);
      EXPECT_LE(name.size(), 8u);
      for (char c : name) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << name;
      // The bytes after the name must all be zero, so the name is zero-padded to the end of the
      // field and not just terminated.
      for (size_t b = name.size(); b < sizeof entry.name; ++b) EXPECT_EQ(entry.name[b], 0);
    }
  }
}

TEST(HighScoreQualifies, OnlyScoresAboveTheTenthEntryQualify) {
  HighScoreTable table;
  fillDefaultHighScores(table);
  struct Case {
    int mode;
    uint32_t score;
    bool expected;
  };
  // Mode 1's tenth score is 110000, so an equal score fails and 110001 passes; mode 3's tenth is
  // 330000. Modes 0 and 4 are outside 1 to 3 and never qualify.
  for (const Case& c : {Case{1, 110000, false}, Case{1, 110001, true}, Case{1, 0, false},
                        Case{3, 330000, false}, Case{3, 330001, true}, Case{2, 0xffffffffu, true},
                        Case{0, 999999, false}, Case{4, 999999, false}}) {
    EXPECT_EQ(qualifies(table, c.mode, c.score), c.expected) << c.mode << " " << c.score;
  }
}

TEST(HighScoreInsert, NewEntryTakesItsPlaceAndIsTheOnlyOneMarkedNew) {
  HighScoreTable table;
  fillDefaultHighScores(table);
  table.entries[1][0].isNew = 1;  // another mode keeps its mark

  insertHighScore(table, 1, "FIRST", 110001, 1);
  EXPECT_EQ(highScoreName(table.entries[0][9]), "FIRST");
  EXPECT_EQ(table.entries[0][9].score, 110001u);
  EXPECT_EQ(table.entries[0][9].isNew, 1);

  // TOP outranks every entry, so it takes rank 0 and pushes ASTRID to rank 1, while FIRST loses
  // its new mark.
  insertHighScore(table, 1, "TOP", 4000000000u, 12);
  const HighScoreEntry& top = table.entries[0][0];
  EXPECT_EQ(highScoreName(top), "TOP");
  EXPECT_EQ(top.score, 4000000000u);
  EXPECT_EQ(top.level, 12);
  EXPECT_EQ(top.isNew, 1);
  EXPECT_EQ(highScoreName(table.entries[0][1]), "ASTRID");
  for (int i = 1; i < 10; ++i) {
    EXPECT_EQ(table.entries[0][i].isNew, 0) << i;
    EXPECT_GE(table.entries[0][i - 1].score, table.entries[0][i].score);
  }
  // The new entry always replaces the tenth, here the one added just before.
  EXPECT_EQ(highScoreName(table.entries[0][9]), "IMOGEN");
  EXPECT_EQ(table.entries[1][0].isNew, 1);

  // Clearing mode 1's marks leaves mode 2's mark in place.
  clearNewMarks(table, 1);
  for (const HighScoreEntry& entry : table.entries[0]) EXPECT_EQ(entry.isNew, 0);
  EXPECT_EQ(table.entries[1][0].isNew, 1);
}

TEST(HighScoreInsert, EqualScoresKeepTheOrderInWhichTheyCame) {
  HighScoreTable table;
  fillDefaultHighScores(table);
  insertHighScore(table, 2, "LATER", 300000, 2);  // equal to the sixth default entry of mode 2
  insertHighScore(table, 2, "LAST", 300000, 3);
  // Mode 2's rank 5 (FABIAN) has 300000, so equal scores go below it in arrival order, and the two
  // lowest defaults drop out.
  const std::vector<std::string> expected = {"ASTRID", "BORIS", "CELESTE", "DORIAN", "ELOISE",
                                             "FABIAN", "LATER", "LAST",    "GRETA",  "HECTOR"};
  EXPECT_EQ(namesOf(table, 2), expected);
  EXPECT_EQ(table.entries[1][7].level, 3);
  // Only the latest insert carries the new mark.
  EXPECT_EQ(table.entries[1][7].isNew, 1);
  EXPECT_EQ(table.entries[1][6].isNew, 0);
}

TEST(HighScoreInsert, NamesAreStoredInFifteenBytesWhateverComesIn) {
  HighScoreTable table;
  fillDefaultHighScores(table);
  // Spare bytes stay with their position.
  table.entries[0][9].spare = 0x5a;

  // A 26-letter name keeps 14 letters, and byte 14 holds the terminating zero.
  insertHighScore(table, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 500000, 4);
  EXPECT_EQ(highScoreName(table.entries[0][0]), "ABCDEFGHIJKLMN");
  EXPECT_EQ(table.entries[0][0].name[14], 0);
  EXPECT_EQ(table.entries[0][9].spare, 0x5a);
  EXPECT_EQ(table.entries[0][0].spare, 0);

  // A name taken from the tenth entry itself survives its overwriting.
  insertHighScore(table, 1, table.entries[0][9].name, 120000, 1);
  EXPECT_EQ(highScoreName(table.entries[0][9]), "IMOGEN");

  // A name without a zero byte (from a damaged file) keeps its 15 bytes when it moves.
  std::memcpy(table.entries[0][5].name, "OVERLONGNAME123", 15);
  // At 999999 the damaged entry outranks every other, so after the insert it is expected at rank
  // 0, which means the insert leaves the whole mode in order.
  table.entries[0][5].score = 999999;
  // A null name is stored as an empty one, and a score of 1 still lands at rank 9, so
  // insertHighScore does not apply the qualifies test.
  insertHighScore(table, 1, nullptr, 1, 1);
  EXPECT_EQ(highScoreName(table.entries[0][0]), "OVERLONGNAME123");
  EXPECT_EQ(highScoreName(table.entries[0][9]), "");

  // Mode 9 is out of range, so nothing is written in any mode.
  insertHighScore(table, 9, "NOBODY", 1u << 31, 1);
  for (int mode = 1; mode <= 3; ++mode) {
    for (const HighScoreEntry& entry : table.entries[mode - 1]) {
      EXPECT_NE(highScoreName(entry), "NOBODY");
    }
  }
}

}  // namespace
