#include "content/RegistrySetting.h"

#include "content/ContentSiteFiles.h"
#include "platform/GbkConversion.h"
#include "shell/Settings.h"

namespace corvane {

const std::string_view settingKeys::RegistryFile = "公司名录文件";

std::string registryFileFromSettings()
{
    std::string path = gbkToUtf8(readSetting(SettingsSection, settingKeys::RegistryFile, ""));
    // Blanks around a path typed into the file by hand are not part of it.
    const auto first = path.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    path = path.substr(first, path.find_last_not_of(" \t\r\n") - first + 1);
    if (path.front() != '/') path = programDataDirectory() + path;
    return path;
}

void applyRegistrySetting()
{
    ContentSiteFiles files = contentSiteFiles();
    files.registryFile = registryFileFromSettings();
    setContentSiteFiles(std::move(files));
}

}  // namespace corvane
