/*
 * Writes packages with writeResourcePackage and reads them back with ResourcePackage. It checks
 * that data survives the round trip, including an empty entry and a mixed-case name, and that the
 * same inputs give identical bytes. It also checks that inputs the reader would refuse, or a
 * folder that does not exist, fail without leaving any file behind.
 */
#include "media/package/package_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "media/package/resource_package.h"
#include "tests/media/package/package_test_files.h"

namespace {

TEST(PackageWriterTest, WrittenPackageReadsBack) {
  TempFolder folder;
  std::vector<uint8_t> noise(5000);
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  const std::vector<PackageInput> inputs = {
      {"logo.jpg", noise}, {"empty.bin", {}}, {"Theme.ogg", textBytes("music bytes")}};
  const std::string path = folder.file("out.res");
  ASSERT_TRUE(writeResourcePackage(path, inputs));

  ResourcePackage package(path.c_str());
  EXPECT_EQ(package.getEntryCount(), 3u);
  EXPECT_EQ(package.getResourceSize("logo.jpg"), noise.size());
  EXPECT_EQ(std::memcmp(package.getResourceData("logo.jpg"), noise.data(), noise.size()), 0);
  // An empty entry still gives a non-null pointer, with size 0.
  EXPECT_NE(package.getResourceData("empty.bin"), nullptr);
  EXPECT_EQ(package.getResourceSize("empty.bin"), 0u);
  // "Theme.ogg" was stored in lower case, so only "theme.ogg" finds it.
  EXPECT_EQ(std::memcmp(package.getResourceData("theme.ogg"), "music bytes", 11), 0);

  // The same inputs give the same bytes.
  const std::string again = folder.file("again.res");
  ASSERT_TRUE(writeResourcePackage(again, inputs));
  // Byte-for-byte equality means the output contains no field that changes from one run to the
  // next.
  EXPECT_EQ(readBytes(path), readBytes(again));
}

TEST(PackageWriterTest, RefusesWhatTheReaderWouldRefuse) {
  TempFolder folder;
  // 2001 entries is one past the 2000 the reader accepts; a 41-character name and an empty name
  // are refused as well.
  std::vector<PackageInput> tooMany(2001, PackageInput{"x", {}});
  const std::vector<std::vector<PackageInput>> bad = {
      tooMany, {{std::string(41, 'n'), {}}}, {{"", textBytes("nameless")}}};
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = folder.file("bad.res");
    EXPECT_FALSE(writeResourcePackage(path, bad[i]));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(writeResourcePackage(folder.file("no/such/folder.res"), {{"a", {}}}));
  // file("") gives the folder itself, which must still be empty after every failed write.
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("")));
}

}  // namespace
