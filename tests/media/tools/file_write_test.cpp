/*
 * Checks writeFileAtomically. On success the target holds exactly the new bytes and it is the only
 * file left in the folder. On failure the call returns false, existing content stays as it was and
 * the temporary file is gone. Each test works in its own TempFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/tools/file_write.h"
#include "tests/support/temp_folder.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileWriteTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder folder;
  std::string path = folder.file("HS.raw");
  std::ofstream(path) << std::string(2000, 'x');
  // 840 bytes, nearly all zeros, so embedded NUL bytes must be written; the result is also shorter
  // than the old 2000-byte file, so a missing truncation would show.
  std::string bytes(840, '\0');
  bytes[0] = 'A';
  ASSERT_TRUE(writeFileAtomically(path.c_str(), bytes.data(), bytes.size()));
  EXPECT_EQ(readAll(path), bytes);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(FileWriteTest, AFailedWriteKeepsTheOldFile) {
  TempFolder folder;
  std::string missingFolder = folder.file("no-such-folder/HS.raw");
  EXPECT_FALSE(writeFileAtomically(missingFolder.c_str(), "abc", 3));

  // A path that is a folder cannot be replaced by a file: the folder stays as it was.
  std::string taken = folder.file("taken");
  std::filesystem::create_directory(taken);
  std::ofstream(taken + "/inside") << "keep";
  EXPECT_FALSE(writeFileAtomically(taken.c_str(), "abc", 3));
  EXPECT_EQ(readAll(taken + "/inside"), "keep");
  // Only the folder "taken" may remain; a leftover temporary would make a second entry.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1) << "the temporary file must be removed";
}

}  // namespace
