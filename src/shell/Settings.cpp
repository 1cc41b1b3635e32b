#include "shell/Settings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/GbkConversion.h"
#include "platform/IniFile.h"
#include "shell/ProductInfo.h"
#include "text/TextOperations.h"

namespace corvane {

const std::string_view SiteSection = "最佳速度的站点";
const std::string_view settingKeys::NameLength = "名称字数";
const std::string_view settingKeys::RegionName = "地区名";
const std::string_view settingKeys::IndustryName = "类别名";
const std::string_view settingKeys::WindowState = "位置A";
const std::string_view settingKeys::BirthYear = "选项18";
const std::string_view settingKeys::BirthMonth = "选项21";
const std::string_view settingKeys::BirthDay = "选项22";
const std::string_view settingKeys::BirthHour = "选项23";
const std::string_view settingKeys::Sex = "选项sx";
const std::string_view settingKeys::OwnerSurname = "老板姓名1";
const std::string_view settingKeys::OwnerGivenName = "老板姓名2";
const std::string_view settingKeys::SiteAddress = "站点地址";
const std::string_view NoticeFileName = "用户注意.txt";
const std::string_view NoticeText = "本目录为数据保存目录,用户请勿手动修改或删除本目录下任何文件,以免相应的软件运行出错\r\n";
namespace {

constexpr std::string_view kDataDirectoryName = "Tavemo";
constexpr std::string_view kFallbackDirectoryName = "3d";
constexpr std::string_view kSettingsFileName = "Tavemosoft.p";
constexpr std::string_view kFallbackSettingsFileName = "Kelvimar.txt";

std::mutex g_pathMutex;
std::string g_settingsFilePath;  // empty until determined

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return withoutTrailingSlashes(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return withoutTrailingSlashes(entry->pw_dir);
    return "/";
}

// An XDG base directory: the variable when it holds an absolute path, else the
// home directory plus the usual place.
std::string baseDirectory(const char* variable, std::string_view usualPlace)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return withoutTrailingSlashes(value);
    std::string home = homeDirectory();
    return (home == "/" ? std::string() : home) + "/" + std::string(usualPlace);
}

// Creates every missing directory of the path; failures show up when it is used.
void createDirectories(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (!prefix.empty()) ::mkdir(prefix.c_str(), 0777);
        if (slash == std::string::npos) break;
    }
}

std::string firstChoiceDirectory()
{
    return baseDirectory("XDG_DATA_HOME", ".local/share") + "/" + std::string(kDataDirectoryName) + "/";
}

// Creates the directory and writes the notice file into it; true when the file was written whole.
bool writeNoticeFile(const std::string& directory)
{
    createDirectories(withoutTrailingSlashes(directory));
    std::ofstream file(directory + gbkToUtf8(NoticeFileName), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(NoticeText.data(), static_cast<std::streamsize>(NoticeText.size()));
    file.close();
    return !file.fail();
}

// A directory that only this user owns: a shared temporary directory could hold
// a name someone else made first.
bool isOwnPrivateDirectory(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

std::string fallbackDirectory()
{
    const char* variable = std::getenv("TMPDIR");
    std::string temporary = (variable && variable[0] == '/') ? withoutTrailingSlashes(variable) : "/tmp";
    if (temporary == "/") temporary.clear();
    std::string base = temporary + "/" + std::string(kDataDirectoryName) + "-" + std::to_string(::getuid());
    ::mkdir(base.c_str(), 0700);
    if (!isOwnPrivateDirectory(base)) {
        // Taken by someone else: one fresh private directory for the rest of this run.
        static std::mutex mutex;
        static std::string unique;
        std::lock_guard<std::mutex> lock(mutex);
        if (unique.empty()) {
            std::string pattern = base + "-XXXXXX";
            if (::mkdtemp(pattern.data())) unique = pattern;
        }
        if (!unique.empty()) base = unique;
    }
    std::string directory = base + "/" + std::string(kFallbackDirectoryName);
    ::mkdir(directory.c_str(), 0700);
    return directory + "/";
}

}  // namespace

std::string dataDirectory()
{
    std::string first = firstChoiceDirectory();
    if (writeNoticeFile(first)) return first;
    return fallbackDirectory();
}

std::string programDataDirectory() { return dataDirectory() + std::string(ProductName) + "/"; }

std::string determineSettingsFilePath()
{
    std::string path;
    std::string first = firstChoiceDirectory();
    if (writeNoticeFile(first)) {
        path = first + std::string(kSettingsFileName);
    } else {
        std::string configuration = baseDirectory("XDG_CONFIG_HOME", ".config");
        createDirectories(configuration);
        path = configuration + "/" + std::string(kFallbackSettingsFileName);
    }
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_settingsFilePath = path;
    return path;
}

std::string settingsFilePath()
{
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (!g_settingsFilePath.empty()) return g_settingsFilePath;
    }
    return determineSettingsFilePath();
}

std::string readSetting(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    return readIniValue(settingsFilePath(), section, key, defaultValue);
}

void writeSetting(std::string_view section, std::string_view key, std::string_view value)
{
    writeIniValue(settingsFilePath(), section, key, value);
}

void deleteSetting(std::string_view section, std::string_view key)
{
    deleteIniValue(settingsFilePath(), section, key);
}

int readSettingIndex(std::string_view section, std::string_view key, int defaultIndex)
{
    // No sentinel can collide with a stored text: a value never holds a line break.
    constexpr std::string_view absent = "\n";
    std::string value = readSetting(section, key, absent);
    return value == absent ? defaultIndex : readNumberField(value);
}

void writeSettingIndex(std::string_view section, std::string_view key, int index)
{
    writeSetting(section, key, std::to_string(index));
}

}  // namespace corvane
