/*
 * Tests makeAssetPath, which joins the program folder and a relative name in one shared buffer. It
 * turns backslashes into slashes, drops a single leading slash, backslash or colon, passes
 * drive-letter paths through unchanged and cuts the result at 1024 bytes. The fixture sets the
 * program folder to /games/tx and clears it after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/tools/program_folder.h"

namespace {

class AssetPathTest : public ::testing::Test {
 protected:
  void SetUp() override { setProgramFolderForTesting("/games/tx"); }
  void TearDown() override { setProgramFolderForTesting(nullptr); }
};

TEST_F(AssetPathTest, JoinsFolderAndNameWithSlashes) {
  struct Case {
    const char* relative;
    const char* expected;
  };
  const Case cases[] = {
      {"data/font.ttf", "/games/tx/data/font.ttf"},
      {"data\\font.ttf", "/games/tx/data/font.ttf"},
      {"/data/x.ogg", "/games/tx/data/x.ogg"},     // one leading slash is skipped
      {"\\data\\x.ogg", "/games/tx/data/x.ogg"},   // so is one leading backslash
      {":HS.raw", "/games/tx/HS.raw"},             // and one leading colon
      {"//x", "/games/tx//x"},                     // only one
      {"C:/games/a.tga", "C:/games/a.tga"},        // a drive letter makes it absolute
      {"C:\\games\\a.tga", "C:/games/a.tga"},
      {"HS.raw", "/games/tx/HS.raw"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(makeAssetPath(c.relative), c.expected) << c.relative;
  }
}

TEST_F(AssetPathTest, OneBufferThatTheNextCallOverwrites) {
  const char* first = makeAssetPath("a");
  const char* second = makeAssetPath("b");
  // Both calls return the same pointer, so first now reads the second result.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "/games/tx/b");
}

TEST_F(AssetPathTest, LongResultsAreCutAt1024Bytes) {
  std::string longName(3000, 'n');
  std::string result = makeAssetPath(longName.c_str());
  // A 3000-character name yields exactly 1024 bytes, with the folder prefix kept.
  EXPECT_EQ(result.size(), 1024u);
  EXPECT_EQ(result.substr(0, 10), "/games/tx/");
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
  setProgramFolderForTesting(nullptr);
  // With no override set, initProgramFolder finds the folder of the test binary itself, without a
  // trailing slash.
  initProgramFolder();
  std::string folder = getProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_NE(folder.find("tests/media/tools"), std::string::npos) << folder;
}

}  // namespace
