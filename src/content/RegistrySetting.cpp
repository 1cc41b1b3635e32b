#include "content/RegistrySetting.h"

#include "content/ContentSiteFiles.h"
#include "platform/GbkConversion.h"
#include "content/RegistryBackend.h"
#include "shell/SettingsStore.h"

namespace corvane {

const std::string_view settingKeys::RegistryFile = "公司名录文件";

std::string registryFileFromSettings(const SettingsStore& settings)
{
    std::string path = gbkToUtf8(settings.value(SettingsSection, settingKeys::RegistryFile, ""));
    // Blanks around a path typed into the file by hand are not part of it.
    const auto first = path.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    path = path.substr(first, path.find_last_not_of(" \t\r\n") - first + 1);
    if (path.front() != '/' && !isRegistryDatabaseAddress(path)) path = settings.programDataDirectory() + path;
    return path;
}

void applyRegistrySetting(const SettingsStore& settings)
{
    ContentSiteFiles files = contentSiteFiles();
    files.registryFile = registryFileFromSettings(settings);
    setContentSiteFiles(std::move(files));
}

}  // namespace corvane

namespace corvane {

bool chooseRegistryFile(SettingsStore& settings, const std::string& path)
{
    const std::string gbk = utf8ToGbk(path);
    bool kept = false;
    if (gbkToUtf8(gbk) == path) kept = settings.write(SettingsSection, settingKeys::RegistryFile, gbk);
    ContentSiteFiles files = contentSiteFiles();
    files.registryFile = kept ? registryFileFromSettings(settings) : path;
    setContentSiteFiles(std::move(files));
    return kept;
}

}  // namespace corvane
