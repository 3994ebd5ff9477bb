/*
 * Gives each test an empty folder under the system temp directory, named from the process id and
 * the test's name. SetUp creates it, TearDown removes it, and dbPath() names the SQLite file
 * inside it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A temporary folder a test, for its database.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tx_server_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left at this path first, so each test starts from an empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string dbPath() const { return (folder_ / "scores.sqlite").string(); }

  std::filesystem::path folder_;
};
