#pragma once
// Where the desktop program finds its company registry: the settings key
// "公司名录文件" in the program's section [Corvane], a path in GBK like every
// value there. A relative path is taken from the program data directory.
// The built-in content service reads that file for the duplicate-name page.

#include <string>
#include <string_view>

namespace corvane {

namespace settingKeys {
extern const std::string_view RegistryFile;  // "公司名录文件"
}  // namespace settingKeys

// The registry file named by the settings as a UTF-8 file-system path; "" when
// the key is absent or blank.
std::string registryFileFromSettings();

// Reads the key and gives the in-process content service that registry file
// (setContentSiteFiles), keeping the version file it has. Called at start-up.
void applyRegistrySetting();

}  // namespace corvane
