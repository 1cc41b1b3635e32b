#include "shell/Settings.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <vector>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileAccess.h"
#include "platform/GbkConversion.h"
#include "platform/IniFile.h"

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

// A file can be made in the directory: a writable notice file alone does not
// tell, and every save replaces the settings file through a new file beside it.
bool canCreateFilesIn(const std::string& directory)
{
    std::string probe = directory + ".probe" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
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
        // Taken by someone else: a fresh private directory, kept by the run's settings store.
        std::string pattern = base + "-XXXXXX";
        if (::mkdtemp(pattern.data())) base = pattern;
    }
    std::string directory = base + "/" + std::string(kFallbackDirectoryName);
    ::mkdir(directory.c_str(), 0700);
    return directory + "/";
}

std::string fallbackSettingsFile()
{
    std::string configuration = baseDirectory("XDG_CONFIG_HOME", ".config");
    createDirectories(configuration);
    return configuration + "/" + std::string(kFallbackSettingsFileName);
}

// A save is a new file renamed over the old one ("<file>.new<pid>-<n>"); a
// program killed in between leaves that new file behind. Removes those of
// processes that no longer run.
void removeStaleTemporaryFiles(const std::string& settingsFile)
{
    const std::size_t slash = settingsFile.rfind('/');
    const std::string directory = settingsFile.substr(0, slash + 1);
    const std::string prefix = settingsFile.substr(slash + 1) + ".new";
    DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!folder) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        std::string_view rest = name.substr(prefix.size());
        std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash > 9) continue;
        if (rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) continue;
        if (rest.substr(dash + 1).empty() ||
            rest.substr(dash + 1).find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        const bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (!running) stale.push_back(directory + std::string(name));
    }
    ::closedir(folder);
    for (const std::string& path : stale) ::unlink(path.c_str());
}

std::string_view reasonText(IniFileState state)
{
    switch (state) {
    case IniFileState::Unreadable: return "无法读取";
    case IniFileState::TooLarge: return "超过16MB，不是设置文件";
    case IniFileState::NotAFile: return "不是普通文件";
    default: return "所在的文件夹不能写入";
    }
}

std::string movedNotice(const std::string& from, std::string_view reason, const std::string& to)
{
    return "设置文件“" + utf8ToGbk(from) + "”" + std::string(reason) + "，设置无法保存在那里，现改为保存到“" +
           utf8ToGbk(to) + "”。";
}

// Brings the values of a readable settings file into the fallback file: every
// section the fallback does not hold yet comes along whole, and what the
// fallback holds of its own (the updater's "软件升级", settings saved there at
// an earlier start) stays.
void carryOver(const std::string& from, const std::string& to)
{
    FileReadResult source = readFileUpTo(from, kIniFileSizeLimit);
    if (source.state == FileReadState::Read) addMissingIniSections(to, source.bytes);
}

}  // namespace

SettingsLocations findSettingsLocations()
{
    SettingsLocations found;
    const std::string first = firstChoiceDirectory();
    const bool firstUsable = writeNoticeFile(first) && canCreateFilesIn(first);
    found.dataDirectory = firstUsable ? first : fallbackDirectory();

    const std::string primary = first + std::string(kSettingsFileName);
    const IniFileState primaryState = iniFileState(primary);
    const bool primaryUsable = firstUsable && (primaryState == IniFileState::Readable ||
                                               primaryState == IniFileState::Missing);
    if (primaryUsable) {
        found.settingsFile = primary;
    } else {
        found.settingsFile = fallbackSettingsFile();
        found.fallbackSettings = true;
        if (primaryState == IniFileState::Readable) carryOver(primary, found.settingsFile);
        // A settings file the user had, and that cannot serve, is worth a word.
        if (primaryState != IniFileState::Missing)
            found.notice = movedNotice(primary, firstUsable ? reasonText(primaryState) : reasonText(IniFileState::Missing),
                                       found.settingsFile);
    }
    removeStaleTemporaryFiles(found.settingsFile);
    return found;
}

bool moveSettingsToFallback(SettingsLocations& locations)
{
    if (locations.fallbackSettings) return false;
    const std::string from = locations.settingsFile;
    locations.settingsFile = fallbackSettingsFile();
    locations.fallbackSettings = true;
    if (iniFileState(from) == IniFileState::Readable) carryOver(from, locations.settingsFile);
    locations.notice = movedNotice(from, reasonText(IniFileState::Missing), locations.settingsFile);
    return true;
}

}  // namespace corvane
