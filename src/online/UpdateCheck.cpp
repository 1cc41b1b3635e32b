#include "online/UpdateCheck.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "knowledge/CharacterLookups.h"
#include "online/FetchUrl.h"
#include "platform/GbkConversion.h"
#include "platform/IniFile.h"
#include "shell/ProductInfo.h"

namespace corvane {

const std::string_view kUpdateMenuItem = "软件升级";
const std::string_view kUpToDateMessage = "您的版本是最新的!";
const std::string_view kUpToDateTitle = "检测结果";
const std::string_view kCheckFailedMessage = "无法连接升级服务器，请稍后再试";
const std::string_view kUpdateQuestionTitle = "升级提示";

namespace {

const std::string_view kLatestVersionKey = "最新版本号";
const std::string_view kDownloadUrlKey = "最新版下载地址";
const std::string_view kForcedVersionsKey = "强制升级的版本号";
const std::string_view kStrokeOverridesKey = "kang";

const std::string_view kUpdaterSection = "软件升级";
const std::string_view kWindowTitleKey = "窗口标题";
const std::string_view kSaveDirectoryKey = "文件保存";
const std::string_view kRemoteFileKey = "远程文件";
constexpr std::string_view kUpdaterSettingsFileName = "Kelvimar.txt";

std::atomic<bool> g_correctionsPublished{false};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The directory of the running program, ending in "/"; "" when unknown.
std::string programDirectory()
{
    char path[4096];
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

}  // namespace

VersionFileValues readVersionFile(std::string_view versionText, std::string_view currentVersion)
{
    VersionFileValues values;
    if (versionText.empty()) return values;
    values.latestVersion = readIniTextValue(versionText, ProductName, kLatestVersionKey, "");
    values.downloadUrl = readIniTextValue(versionText, ProductName, kDownloadUrlKey, "");
    values.forcedVersions = readIniTextValue(versionText, ProductName, kForcedVersionsKey, "");
    values.strokeOverrideText = readIniTextValue(versionText, ProductName, kStrokeOverridesKey, "");
    values.forced = values.forcedVersions.find("/" + std::string(currentVersion) + "/") != std::string::npos;
    return values;
}

bool publishStrokeCorrections(const VersionFileValues& values)
{
    if (g_correctionsPublished.exchange(true)) return false;
    publishStrokeOverrideText(values.strokeOverrideText);
    return true;
}

double versionNumber(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = start;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    std::size_t digits = 0;
    while (end < text.size() && isDigit(text[end])) ++end, ++digits;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) ++end, ++digits;
    }
    if (digits == 0) return 0;
    std::string_view number = text.substr(start, end - start);
    if (number.front() == '+') number.remove_prefix(1);
    if (number.back() == '.') number.remove_suffix(1);
    double value = 0;
    auto [ignored, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() ? value : 0;
}

bool isNewerVersion(std::string_view latest, std::string_view current)
{
    return versionNumber(latest) - versionNumber(current) > 0.0000001;
}

bool isVersionNumber(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    if (start < text.size() && text[start] == '+') ++start;
    if (start < text.size() && text[start] == '.') ++start;
    return start < text.size() && isDigit(text[start]);
}

UpdateDecision checkForUpdate(std::string_view latest, std::string_view current, bool manual, bool forced)
{
    UpdateDecision decision;
    if (!isVersionNumber(latest)) {
        if (manual) decision = {UpdateStep::ReportCheckFailed, std::string(kUpToDateTitle), std::string(kCheckFailedMessage)};
        return decision;
    }
    if (!isNewerVersion(latest, current)) {
        if (manual) decision = {UpdateStep::ReportUpToDate, std::string(kUpToDateTitle), std::string(kUpToDateMessage)};
        return decision;
    }
    if (forced) {
        decision.step = UpdateStep::HandOver;
        return decision;
    }
    decision.step = UpdateStep::AskToUpdate;
    decision.title = std::string(kUpdateQuestionTitle);
    decision.message = "网上最新的版本号为:V" + std::string(latest) + "\r\n您正使用的版本号为:V" + std::string(current) +
                       "\r\n\r\n是否更新?";
    return decision;
}

std::string updaterSettingsFilePath()
{
    const char* configuration = std::getenv("XDG_CONFIG_HOME");
    std::string directory;
    if (configuration && configuration[0] == '/') {
        directory = configuration;
    } else {
        const char* home = std::getenv("HOME");
        directory = std::string(home && *home ? home : "") + "/.config";
    }
    while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    return directory + "/" + std::string(kUpdaterSettingsFileName);
}

std::string handOverToUpdater(const std::string& downloadUrl)
{
    const std::string path = updaterSettingsFilePath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // One replace of the file: the updater never finds half of the keys.
    writeIniValues(path, kUpdaterSection,
                   {{kWindowTitleKey, std::string(ProductName)},
                    {kSaveDirectoryKey, utf8ToGbk(programDirectory())},
                    {kRemoteFileKey, downloadUrl}});
    return isWebAddress(downloadUrl) ? downloadUrl : std::string();
}

}  // namespace corvane
