// Feeds arbitrary bytes to the settings-file reader: a text it accepts is written back and
// read again to the same settings, and a refused text leaves the defaults.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  if (!parseSettings(text, settings)) {
    const Settings defaults;
    if (formatSettings(settings) != formatSettings(defaults)) std::abort();
    return 0;
  }
  if (settings.soundVolume < 0 || settings.soundVolume > 100) std::abort();
  if (settings.musicVolume < 0 || settings.musicVolume > 100) std::abort();
  const std::string written = formatSettings(settings);
  Settings again;
  if (!parseSettings(written, again)) std::abort();
  if (formatSettings(again) != written) std::abort();
  return 0;
}
