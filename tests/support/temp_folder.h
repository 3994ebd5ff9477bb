#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. `useAsProgramFolder` points makeAssetPath at it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return folder; }
  std::string file(const std::string& name) const { return folder + "/" + name; }
  void useAsProgramFolder() const;

 private:
  std::string folder;
};
