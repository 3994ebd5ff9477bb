// Where the game reads its data and writes its own files, for a portable copy and for an
// installed tree, laid out in temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "media/tools/program_folder.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class GameFolders : public ::testing::Test {
 protected:
  // Saves each variable, then points HOME at a fresh folder under the temporary root and unsets
  // the XDG variables, so every desktop default comes from home() alone.
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved[name] = value != nullptr ? value : "";
      // wasSet tells an unset variable from one set to an empty string, so TearDown restores
      // exactly the state it found.
      wasSet[name] = value != nullptr;
    }
    setenv("HOME", home().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
    fs::create_directories(home());
  }
  // Restores the environment and clears the program-folder override, so tests that run later see
  // the real program folder.
  void TearDown() override {
    for (const char* name : kVariables) {
      if (wasSet[name]) {
        setenv(name, saved[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    setProgramFolderForTesting(nullptr);
  }

  std::string home() const { return root.file("home"); }

  // PREFIX/bin with PREFIX/share/tessellix/data, the program folder pointed at bin.
  std::string useInstalledTree() {
    const std::string prefix = root.file("prefix");
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/tessellix/data");
    setProgramFolderForTesting((prefix + "/bin").c_str());
    return prefix;
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                               "XDG_STATE_HOME"};
  std::map<std::string, std::string> saved;
  std::map<std::string, bool> wasSet;
  TempFolder root;
};

TEST_F(GameFolders, LayoutIsFoundFromWhatLiesAroundTheBinary) {
  struct Case {
    const char* name;
    std::vector<const char*> folders;  // made below the case's own folder
    bool installed;
    const char* assetFolder;  // relative to the case's folder
  } cases[] = {
      {"data beside the binary", {"bin/data"}, false, "bin"},
      {"installed tree", {"bin", "share/tessellix/data"}, true, "bin/../share/tessellix"},
      {"data beside wins", {"bin/data", "share/tessellix/data"}, false, "bin"},
      {"no data anywhere", {"bin"}, false, "bin"},
      {"share without data", {"bin", "share/tessellix"}, false, "bin"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own base folder (layout0, layout1, ...), so folders made by one case do
    // not affect the next.
    const std::string base = root.file("layout" + std::to_string(n++));
    for (const char* folder : c.folders) fs::create_directories(base + "/" + folder);
    setProgramFolderForTesting((base + "/bin").c_str());
    // The layout is installed only when bin has no data folder and share's data folder exists; the
    // asset folder then keeps the literal bin/.. path without normalising it.
    EXPECT_EQ(isInstalledLayout(), c.installed);
    EXPECT_EQ(std::string(getAssetFolder()), base + "/" + c.assetFolder);
    EXPECT_EQ(std::string(makeAssetPath("data/font.ttf")),
              base + "/" + c.assetFolder + "/data/font.ttf");
    // The program folder stays bin whatever the layout.
    EXPECT_EQ(std::string(getProgramFolder()), base + "/bin");
  }
}

TEST_F(GameFolders, UserFolderFollowsTheDesktopsDataFolder) {
  useInstalledTree();
  struct Case {
    const char* xdgDataHome;  // nullptr: unset
    std::string expected;
  } cases[] = {
      {nullptr, home() + "/.local/share/tessellix"},
      {"/srv/games-data", "/srv/games-data/tessellix"},
      {"relative/ignored", home() + "/.local/share/tessellix"},
      {"", home() + "/.local/share/tessellix"},
  };
  // XDG_DATA_HOME is used only when it is an absolute path; relative or empty values fall back to
  // HOME/.local/share.
  for (const Case& c : cases) {
    if (c.xdgDataHome == nullptr) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
    }
    EXPECT_EQ(getUserFolder(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
  // The loop ends with the variable empty, so user files go under the home default.
  EXPECT_EQ(makeUserFilePath("HS.raw"), home() + "/.local/share/tessellix/HS.raw");

  // A portable copy keeps its files beside the binary, whatever the environment says.
  const std::string portable = root.file("portable");
  fs::create_directories(portable + "/data");
  // A data folder directly beside the binary makes this a portable copy, which wins over
  // XDG_DATA_HOME.
  setProgramFolderForTesting(portable.c_str());
  setenv("XDG_DATA_HOME", "/srv/games-data", 1);
  EXPECT_EQ(getUserFolder(), portable);
  EXPECT_EQ(makeUserFilePath("player.raw"), portable + "/player.raw");
}

TEST_F(GameFolders, GameInProgressGoesToTheStateFolderWhenInstalled) {
  useInstalledTree();
  // State follows XDG_STATE_HOME under the same rule: absolute paths only, otherwise
  // HOME/.local/state.
  EXPECT_EQ(getStateFolder(), home() + "/.local/state/tessellix");
  setenv("XDG_STATE_HOME", root.file("state").c_str(), 1);
  EXPECT_EQ(getStateFolder(), root.file("state") + "/tessellix");
  setenv("XDG_STATE_HOME", "relative/ignored", 1);
  EXPECT_EQ(getStateFolder(), home() + "/.local/state/tessellix");
  setenv("XDG_STATE_HOME", root.file("deep/state").c_str(), 1);
  // None of deep/state exists yet; preparing the state folder must create the whole chain.
  ASSERT_TRUE(prepareStateFolder());
  EXPECT_TRUE(fs::is_directory(root.file("deep/state/tessellix")));
  EXPECT_FALSE(fs::exists(home() + "/.local/share/tessellix"));  // the scores' folder stays

  const std::string portable = root.file("portable");
  fs::create_directories(portable + "/data");
  setProgramFolderForTesting(portable.c_str());
  // A portable copy keeps its state beside the binary as well.
  EXPECT_EQ(getStateFolder(), portable);
}

TEST_F(GameFolders, SavingMakesTheUserFolderOrSaysWhyNot) {
  useInstalledTree();
  setenv("XDG_DATA_HOME", root.file("deep/data/home").c_str(), 1);
  // stderr is captured to show that a successful save prints nothing.
  testing::internal::CaptureStderr();
  // The user folder under deep/data/home does not exist yet, so the save has to create it.
  ASSERT_TRUE(saveUserFile("player.raw", "ABC", 3));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::ifstream saved(root.file("deep/data/home/tessellix/player.raw"));
  std::string text;
  saved >> text;
  EXPECT_EQ(text, "ABC");

  // A file where the folder should be: the save fails, once said on stderr, and nothing else.
  std::ofstream(root.file("blocker")) << "x";
  setenv("XDG_DATA_HOME", root.file("blocker").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saveUserFile("HS.raw", "1", 1));
  // The second failure prints nothing more: the expected output holds exactly one message.
  EXPECT_FALSE(saveUserFile("HS.raw", "2", 1));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "tessellix: cannot create the folder " + root.file("blocker") +
                      "/tessellix: Not a directory\n");
}

TEST_F(GameFolders, PortableCopyNeverMakesItsFolder) {
  // No data and no share folder lie around this path, so it counts as a portable copy whose folder
  // is missing.
  const std::string missing = root.file("gone/bin");
  setProgramFolderForTesting(missing.c_str());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saveUserFile("HS.raw", "1", 1));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("tessellix: cannot write " + missing + "/HS.raw: "), std::string::npos)
      << said;
  // The failed save must not have created the program folder.
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(GameFolders, ScreenshotsGoToThePicturesFolderWhenThereIsOne) {
  useInstalledTree();
  setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
  // No user-dirs file: the user folder.
  EXPECT_EQ(makeScreenshotPath("screenshot1.tga"), root.file("data/tessellix/screenshot1.tga"));
  // Asking for a screenshot path also creates its folder.
  EXPECT_TRUE(fs::is_directory(root.file("data/tessellix")));

  fs::create_directories(home() + "/.config");
  fs::create_directories(home() + "/Bilder");
  // The pictures entry is given through $HOME, which must be expanded; a capitalised game folder
  // is then made inside it.
  std::ofstream(home() + "/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(makeScreenshotPath("screenshot2.tga"), home() + "/Bilder/Tessellix/screenshot2.tga");
  EXPECT_TRUE(fs::is_directory(home() + "/Bilder/Tessellix"));

  // A pictures entry that is the home folder itself means "none".
  std::ofstream(home() + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";
  EXPECT_EQ(makeScreenshotPath("screenshot3.tga"), root.file("data/tessellix/screenshot3.tga"));

  // A portable copy keeps them beside the binary.
  setProgramFolderForTesting(root.file("portable").c_str());
  // Pointing the program folder away from the installed tree makes it a portable layout, so
  // screenshots go beside the binary.
  EXPECT_EQ(makeScreenshotPath("screenshot4.tga"), root.file("portable/screenshot4.tga"));
}

}  // namespace
