/*
 * Runs the packing program through the shell as a separate process. It checks the package that
 * program writes, read back with ResourcePackage, and the exit codes it gives on bad input.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "media/package/resource_package.h"
#include "tests/media/package/package_test_files.h"

namespace {

// Error output is discarded. A run that did not exit normally, such as one killed by a signal,
// gives -1 so that it cannot be mistaken for an exit code.
int runPack(const std::string& arguments) {
  const std::string command = std::string(TX_PACK_COMMAND) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PackCommandTest, PacksFilesUnderTheirBaseNames) {
  TempFolder folder;
  writeBytes(folder.file("Logo.JPG"), textBytes("picture"));
  writeBytes(folder.file("theme.ogg"), textBytes("music"));
  const std::string out = folder.file("out.res");
  ASSERT_EQ(
      runPack("'" + out + "' '" + folder.file("Logo.JPG") + "' '" + folder.file("theme.ogg") + "'"),
      0);
  ResourcePackage package(out.c_str());
  // Entries are stored under the file's base name in lower case, so the path ending in "Logo.JPG"
  // becomes "logo.jpg".
  EXPECT_EQ(package.getEntryNames(), (std::vector<std::string>{"logo.jpg", "theme.ogg"}));
  EXPECT_EQ(std::memcmp(package.getResourceData("logo.jpg"), "picture", 7), 0);
  EXPECT_EQ(std::memcmp(package.getResourceData("theme.ogg"), "music", 5), 0);
}

TEST(PackCommandTest, FailsWithoutWritingOnBadInput) {
  TempFolder folder;
  const std::string out = folder.file("out.res");
  // 41 characters is one more than the name length the package accepts.
  writeBytes(folder.file(std::string(41, 'n')), textBytes("x"));
  EXPECT_EQ(runPack("'" + out + "' '" + folder.file("missing.txt") + "'"), 1);
  EXPECT_EQ(runPack("'" + out + "' '" + folder.file(std::string(41, 'n')) + "'"), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
  // Running with no arguments must give exit code 2, which is kept apart from 1 for bad files.
  EXPECT_EQ(runPack(""), 2);
}

}  // namespace
