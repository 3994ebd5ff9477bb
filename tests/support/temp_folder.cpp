/*
 * Creates a uniquely named temporary folder and deletes it recursively on destruction.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>

#include "media/tools/program_folder.h"

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessellix-test-XXXXXX").string();
  // mkdtemp fills in the X's in place; on failure the folder stays empty.
  folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void TempFolder::useAsProgramFolder() const {
  setProgramFolderForTesting(folder.c_str());
}
