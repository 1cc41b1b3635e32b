#pragma once
// The settings file and the data directory. Paths are UTF-8 file-system paths;
// sections, keys and values are GBK. A missing file or key is never an error.

#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view SettingsSection = "Corvane";

// Data directory (ends in "/"), determined afresh on every call.
std::string dataDirectory();
// dataDirectory() + "Corvane/".
std::string programDataDirectory();
// The settings file; fixed for the life of the program once first asked.
std::string settingsFilePath();

std::string readSetting(std::string_view section, std::string_view key, std::string_view defaultValue);
void writeSetting(std::string_view section, std::string_view key, std::string_view value);
void deleteSetting(std::string_view section, std::string_view key);

}  // namespace corvane
