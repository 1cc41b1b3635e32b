#pragma once
// Where the desktop program finds its company registry: the settings key
// "公司名录文件" in the program's section [Corvane], a path in GBK like every
// value there. A relative path is taken from the program data directory; a
// PostgreSQL address ("postgresql://…") names a database instead of a file.
// The built-in content service reads that file for the duplicate-name page.

#include <string>
#include <string_view>

namespace corvane {

class SettingsStore;

namespace settingKeys {
extern const std::string_view RegistryFile;  // "公司名录文件"
}  // namespace settingKeys

// The registry file named by the settings as a UTF-8 file-system path; "" when
// the key is absent or blank.
std::string registryFileFromSettings(const SettingsStore& settings);

// Reads the key and gives the in-process content service that registry file
// (setContentSiteFiles), keeping the version file it has. Called at start-up.
void applyRegistrySetting(const SettingsStore& settings);

// Names `path` (UTF-8) as the registry in the settings and applies it; a path
// GBK cannot hold is given to the service without being kept. False when the
// settings could not be written.
bool chooseRegistryFile(SettingsStore& settings, const std::string& path);

}  // namespace corvane
