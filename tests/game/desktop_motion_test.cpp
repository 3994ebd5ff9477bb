// The desktop's animation setting, read through GIO's settings from a schema and a key file of
// the test's own. GIO keeps its schemas and its backend for the whole process, so each case
// runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/reduced_motion.h"
#include "tests/support/temp_folder.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

struct DesktopCase {
  const char* name;
  const char* schemaKeys;  // the keys of org.gnome.desktop.interface; nullptr: no such schema
  const char* keyFile;     // what the desktop has set
  bool fewer;
};

const DesktopCase kCases[] = {
    {"animations off", R"(<key name="enable-animations" type="b"><default>true</default></key>)",
     "[org/gnome/desktop/interface]\nenable-animations=false\n", true},
    {"animations on", R"(<key name="enable-animations" type="b"><default>true</default></key>)",
     "[org/gnome/desktop/interface]\nenable-animations=true\n", false},
    {"left at its default",
     R"(<key name="enable-animations" type="b"><default>true</default></key>)", "", false},
    {"schema without the key",
     R"(<key name="font-name" type="s"><default>'Sans 11'</default></key>)", "", false},
    {"no schema", nullptr, "[org/gnome/desktop/interface]\nenable-animations=false\n", false},
};

// In the child: points GIO at the folder, asks, and exits 1 for "fewer", 0 otherwise.
[[noreturn]] void askInFolder(const TempFolder& folder, const DesktopCase& c) {
  const std::string schemas = folder.file("schemas");
  std::filesystem::create_directories(schemas);
  if (c.schemaKeys != nullptr) {
    writeFile(schemas + "/org.gnome.desktop.interface.gschema.xml",
              std::string("<schemalist><schema id=\"org.gnome.desktop.interface\" "
                          "path=\"/org/gnome/desktop/interface/\">") +
                  c.schemaKeys + "</schema></schemalist>\n");
    if (std::system(("glib-compile-schemas " + schemas).c_str()) != 0) std::_Exit(3);
  }
  writeFile(folder.file("config/glib-2.0/settings/keyfile"), c.keyFile);
  setenv("GSETTINGS_SCHEMA_DIR", schemas.c_str(), 1);
  setenv("XDG_DATA_DIRS", folder.file("no-data").c_str(), 1);
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  std::_Exit(desktopAsksFewerAnimations() ? 1 : 0);
}

TEST(DesktopMotion, FollowsTheDesktopsAnimationSetting) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const DesktopCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    EXPECT_EXIT(askInFolder(folder, c), testing::ExitedWithCode(c.fewer ? 1 : 0), "");
  }
}

}  // namespace
