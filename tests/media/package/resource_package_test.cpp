#include "media/package/resource_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ios>

#include "tests/media/package/package_test_files.h"

namespace {

class ResourcePackageTest : public ::testing::Test {
 protected:
  std::string writePackage(const std::vector<uint8_t>& bytes) {
    const std::string path = folder.file("test.res");
    writeBytes(path, bytes);
    return path;
  }
  TempFolder folder;
};

// Expects `make` to raise a ResourcePackageError with exactly `text`.
template <typename F>
void expectPackageError(F make, const char* text) {
  try {
    make();
    FAIL() << "no error raised, expected \"" << text << "\"";
  } catch (const ResourcePackageError& error) {
    EXPECT_STREQ(error.what(), text);
  }
}

std::vector<RawEntry> numberedEntries(int count) {
  std::vector<RawEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back({"e" + std::to_string(i), textBytes("x")});
  return entries;
}

TEST_F(ResourcePackageTest, EntryCountLimit) {
  const std::string full = writePackage(rawPackage(numberedEntries(2000)));
  ResourcePackage package(full.c_str());
  EXPECT_EQ(package.getEntryCount(), 2000u);
  EXPECT_EQ(package.getResourceSize("e1999"), 1u);

  // One more is refused from the count alone, before any record is read.
  const std::string tooMany = writePackage(rawPackage({}, 2001));
  expectPackageError([&] { ResourcePackage p(tooMany.c_str()); }, "Too much resources.");
}

TEST_F(ResourcePackageTest, NameLengthLimit) {
  const std::string name40(40, 'n');
  const std::string ok = writePackage(rawPackage({{name40, textBytes("forty")}}));
  ResourcePackage package(ok.c_str());
  EXPECT_EQ(package.getResourceSize(name40.c_str()), 5u);
  EXPECT_EQ(std::memcmp(package.getResourceData(name40.c_str()), "forty", 5), 0);

  const std::string tooLong = writePackage(rawPackage({{std::string(41, 'n'), textBytes("x")}}));
  expectPackageError([&] { ResourcePackage p(tooLong.c_str()); }, "Resource name too long.");
}

TEST_F(ResourcePackageTest, NamesAreStoredInLowerCaseAndMatchedExactly) {
  const std::string path = writePackage(rawPackage({{"Theme.OGG", textBytes("music")}}));
  ResourcePackage package(path.c_str());
  EXPECT_EQ(package.getResourceSize("theme.ogg"), 5u);
  ASSERT_NE(package.getResourceData("theme.ogg"), nullptr);
  EXPECT_EQ(package.getResourceSize("Theme.OGG"), 0u);
  expectPackageError([&] { package.getResourceData("Theme.OGG"); },
                     "Cannot find specified resource file in the package.");
}

TEST_F(ResourcePackageTest, EmptyPackageHasNoEntries) {
  const std::string path = writePackage(rawPackage({}));
  ResourcePackage package(path.c_str());
  EXPECT_EQ(package.getEntryCount(), 0u);
  EXPECT_EQ(package.getResourceSize("logo.jpg"), 0u);
  EXPECT_EQ(package.getResourceSize(""), 0u);
  expectPackageError([&] { package.getResourceData("logo.jpg"); },
                     "Cannot find specified resource file in the package.");
}

TEST_F(ResourcePackageTest, LaterDuplicateWins) {
  const std::string path =
      writePackage(rawPackage({{"a.txt", textBytes("first")}, {"A.TXT", textBytes("second!")}}));
  ResourcePackage package(path.c_str());
  EXPECT_EQ(package.getEntryCount(), 2u);
  EXPECT_EQ(package.getEntryNames(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(package.getResourceSize("a.txt"), 7u);
  EXPECT_EQ(std::memcmp(package.getResourceData("a.txt"), "second!", 7), 0);
}

TEST_F(ResourcePackageTest, DataIsReadOnceAndStaysValid) {
  std::vector<uint8_t> big(100000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + i / 251);
  const std::string path =
      writePackage(rawPackage({{"big.bin", big}, {"other.txt", textBytes("other")}}));
  ResourcePackage package(path.c_str());
  const void* first = package.getResourceData("big.bin");
  ASSERT_NE(first, nullptr);

  // With the file gone, a second read would raise: the same cached pointer comes back instead.
  std::filesystem::remove(path);
  EXPECT_EQ(package.getResourceData("big.bin"), first);
  EXPECT_THROW(package.getResourceData("other.txt"), std::ios_base::failure);
  EXPECT_EQ(std::memcmp(first, big.data(), big.size()), 0);
  EXPECT_EQ(package.getResourceSize("big.bin"), big.size());
}

TEST_F(ResourcePackageTest, ReleasedDataIsReadAgainOnTheNextRequest) {
  std::vector<uint8_t> big(50000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13 + i / 97);
  const std::string path = writePackage(rawPackage({{"pic.tga", big}, {"keep.ogg", big}}));
  ResourcePackage package(path.c_str());
  const void* kept = package.getResourceData("keep.ogg");
  ASSERT_NE(package.getResourceData("pic.tga"), nullptr);
  package.releaseResourceData("pic.tga");
  package.releaseResourceData("not-there.bin");  // ignored
  const void* again = package.getResourceData("pic.tga");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::memcmp(again, big.data(), big.size()), 0);
  // The other entry keeps its bytes where they were.
  EXPECT_EQ(package.getResourceData("keep.ogg"), kept);

  // Released with the file gone: the next request has to read the file, and says it cannot.
  package.releaseResourceData("pic.tga");
  std::filesystem::remove(path);
  EXPECT_THROW(package.getResourceData("pic.tga"), std::ios_base::failure);
  EXPECT_EQ(package.getResourceData("keep.ogg"), kept);
}

// Entries whose data cannot be had give nothing on every request, and good entries beside them
// still load.
TEST_F(ResourcePackageTest, DamagedEntriesGiveNoData) {
  RawEntry wrongChecksum{"crc.bin", textBytes("checked data")};
  wrongChecksum.checksum = 0x12345678;
  RawEntry notDeflate{"raw.bin", textBytes("plain")};
  notDeflate.packedOverride = textBytes("this is not a zlib stream");
  RawEntry tooSmall{"short.bin", textBytes("needs more room than stored")};
  tooSmall.unpackedSize = 4;
  // A stored size far beyond what the packed bytes can inflate to: refused before allocating.
  RawEntry huge{"huge.bin", textBytes("tiny")};
  huge.unpackedSize = 0xFFFFFFF0;
  const std::string path = writePackage(
      rawPackage({wrongChecksum, notDeflate, tooSmall, huge, {"good.txt", textBytes("good")}}));
  ResourcePackage package(path.c_str());
  for (const char* name : {"crc.bin", "raw.bin", "short.bin", "huge.bin"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(package.getResourceData(name), nullptr);
    EXPECT_EQ(package.getResourceData(name), nullptr);
  }
  EXPECT_EQ(package.getResourceSize("huge.bin"), 0xFFFFFFF0u);
  ASSERT_NE(package.getResourceData("good.txt"), nullptr);
  EXPECT_EQ(std::memcmp(package.getResourceData("good.txt"), "good", 4), 0);
}

TEST_F(ResourcePackageTest, StoredSizeLargerThanDataIsCorrectedOnLoad) {
  RawEntry roomy{"roomy.txt", textBytes("abc")};
  roomy.unpackedSize = 100;
  const std::string path = writePackage(rawPackage({roomy}));
  ResourcePackage package(path.c_str());
  EXPECT_EQ(package.getResourceSize("roomy.txt"), 100u);
  ASSERT_NE(package.getResourceData("roomy.txt"), nullptr);
  EXPECT_EQ(package.getResourceSize("roomy.txt"), 3u);
}

TEST_F(ResourcePackageTest, UnreadableOrTruncatedFilesRaiseStreamFailure) {
  EXPECT_THROW(ResourcePackage p(folder.file("missing.res").c_str()), std::ios_base::failure);

  const std::vector<uint8_t> whole =
      rawPackage({{"one.txt", textBytes("first entry")}, {"two.txt", textBytes("second")}});
  // Cut inside the count, a name length, a name and the sizes: the directory cannot be read.
  for (size_t cut : {size_t{0}, size_t{2}, size_t{6}, size_t{10}, size_t{20}}) {
    SCOPED_TRACE(cut);
    const std::string path = writePackage(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    EXPECT_THROW(ResourcePackage p(path.c_str()), std::ios_base::failure);
  }
  // Cut inside the last entry's data: the package opens, the entries before it load, and the
  // cut entry raises when it is requested.
  const std::string path = writePackage(std::vector<uint8_t>(whole.begin(), whole.end() - 1));
  ResourcePackage package(path.c_str());
  EXPECT_NE(package.getResourceData("one.txt"), nullptr);
  EXPECT_THROW(package.getResourceData("two.txt"), std::ios_base::failure);

  // A packed size of almost 4 GB in a small file raises before anything that size is allocated.
  std::vector<uint8_t> huge = rawPackage({{"big.bin", textBytes("small")}});
  const size_t packedSizeField = 4 + 4 + 7 + 4;
  for (size_t i = 0; i < 4; ++i) huge[packedSizeField + i] = i == 0 ? 0xF0 : 0xFF;
  const std::string hugePath = writePackage(huge);
  ResourcePackage hugePackage(hugePath.c_str());
  EXPECT_THROW(hugePackage.getResourceData("big.bin"), std::ios_base::failure);
}

}  // namespace
