/*
 * Opens the built tessellix.res from TX_TEST_DATA_DIR. It checks that the packaged pictures decode
 * at the expected sizes, and that the two Ogg tracks are present when TX_TEST_WITH_MUSIC is set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/package/resource_package.h"
#include "tests/tools/picture_reading.h"

namespace {

const std::string kData = TX_TEST_DATA_DIR;

// Copies an entry's bytes out of the package. A null data pointer gives an empty vector, and the
// decoders then return an empty picture.
std::vector<uint8_t> entryBytes(ResourcePackage& package, const char* name) {
  const uint32_t size = package.getResourceSize(name);
  const auto* data = static_cast<const uint8_t*>(package.getResourceData(name));
  if (data == nullptr) return {};
  return std::vector<uint8_t>(data, data + size);
}

TEST(GamePackage, HoldsThePicturesAndTheyDecode) {
  ResourcePackage package((kData + "/tessellix.res").c_str());

  const TestPicture logo = decodeJpeg(entryBytes(package, "logo.jpg"));
  EXPECT_GE(logo.width, 717);
  EXPECT_GE(logo.height, 100);

  const TestPicture load = decodeTga(entryBytes(package, "load.tga"));
  EXPECT_GE(load.width, 554);
  EXPECT_GE(load.height, 302);
  EXPECT_EQ(load.channels, 4);

  const TestPicture splash = decodeTga(entryBytes(package, "txsplash.tga"));
  EXPECT_EQ(splash.width, 1024);
  EXPECT_EQ(splash.height, 768);
}

TEST(GamePackage, HoldsBothMusicTracksWhenTheMusicIsBuilt) {
  ResourcePackage package((kData + "/tessellix.res").c_str());
  const std::vector<std::string> names = package.getEntryNames();
  const bool withMusic = TX_TEST_WITH_MUSIC;
  // The three pictures are always present and the two tracks are added with music. The count is
  // checked before the skip, so trees built without music are still verified.
  EXPECT_EQ(names.size(), withMusic ? 5u : 3u);
  if (!withMusic) GTEST_SKIP() << "the music is not built in this tree";
  for (const char* name : {"theme.ogg", "theme2.ogg"}) {
    const std::vector<uint8_t> bytes = entryBytes(package, name);
    ASSERT_GT(bytes.size(), 4u) << name;
    // Every Ogg page starts with the capture pattern "OggS".
    EXPECT_EQ(std::memcmp(bytes.data(), "OggS", 4), 0) << name;
  }
}

}  // namespace
