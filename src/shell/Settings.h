#pragma once
// The settings file and the data directory. Paths are UTF-8 file-system paths;
// sections, keys and values are GBK. A missing file or key is never an error.
//
// Locations (Linux has no drive D:, so the names stay and the places change):
//  - DataDirectory: $XDG_DATA_HOME/Tavemo/ (default ~/.local/share/Tavemo/)
//    when the notice file "用户注意.txt" can be written there. Otherwise
//    <temporary directory>/Tavemo-<uid>/3d/ ($TMPDIR, default /tmp), a directory
//    of the user's own with mode 0700, which is writable whenever anything is;
//    no notice file is written there.
//  - ProgramDataDirectory: DataDirectory + "Corvane/".
//  - SettingsFile: DataDirectory + "Tavemosoft.p" in the first case, else
//    $XDG_CONFIG_HOME/Kelvimar.txt (default ~/.config/).

#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view SettingsSection = "Corvane";
// The remembered content-server line.
inline constexpr std::string_view SiteSection = "\xD7\xEE\xBC\xD1\xCB\xD9\xB6\xC8\xB5\xC4\xD5\xBE\xB5\xE3";  // 最佳速度的站点

// Keys of the settings file (GBK). Drop-down selections are stored as the
// 0-based item index in decimal digits.
namespace settingKeys {
inline constexpr std::string_view NameLength = "\xC3\xFB\xB3\xC6\xD7\xD6\xCA\xFD";  // 名称字数
inline constexpr std::string_view RegionName = "\xB5\xD8\xC7\xF8\xC3\xFB";          // 地区名
inline constexpr std::string_view IndustryName = "\xC0\xE0\xB1\xF0\xC3\xFB";        // 类别名
inline constexpr std::string_view FixedCharacters[5] = {"A1", "A2", "A3", "A4", "A5"};
inline constexpr std::string_view WindowState = "\xCE\xBB\xD6\xC3" "A";           // 位置A
inline constexpr std::string_view BirthYear = "\xD1\xA1\xCF\xEE" "18";            // 选项18, 0 = 1949
inline constexpr std::string_view BirthMonth = "\xD1\xA1\xCF\xEE" "21";           // 选项21, 0 = January
inline constexpr std::string_view BirthDay = "\xD1\xA1\xCF\xEE" "22";             // 选项22, 0 = day 1
inline constexpr std::string_view BirthHour = "\xD1\xA1\xCF\xEE" "23";            // 选项23, 24 = 未知
inline constexpr std::string_view Sex = "\xD1\xA1\xCF\xEE" "sx";                  // 选项sx, 0 男, 1 女
inline constexpr std::string_view OwnerSurname = "\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB" "1";    // 老板姓名1
inline constexpr std::string_view OwnerGivenName = "\xC0\xCF\xB0\xE5\xD0\xD5\xC3\xFB" "2";  // 老板姓名2
inline constexpr std::string_view SiteAddress = "\xD5\xBE\xB5\xE3\xB5\xD8\xD6\xB7";        // 站点地址 (SiteSection)
}  // namespace settingKeys

// "用户注意.txt" and its content, CR LF included.
inline constexpr std::string_view NoticeFileName = "\xD3\xC3\xBB\xA7\xD7\xA2\xD2\xE2.txt";
inline constexpr std::string_view NoticeText =
    "\xB1\xBE\xC4\xBF\xC2\xBC\xCE\xAA\xCA\xFD\xBE\xDD\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC,"
    "\xD3\xC3\xBB\xA7\xC7\xEB\xCE\xF0\xCA\xD6\xB6\xAF\xD0\xDE\xB8\xC4\xBB\xF2\xC9\xBE\xB3\xFD"
    "\xB1\xBE\xC4\xBF\xC2\xBC\xCF\xC2\xC8\xCE\xBA\xCE\xCE\xC4\xBC\xFE,"
    "\xD2\xD4\xC3\xE2\xCF\xE0\xD3\xA6\xB5\xC4\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB3\xF6\xB4\xED\r\n";

// Data directory (ends in "/"), determined afresh on every call: creates it and
// rewrites its notice file.
std::string dataDirectory();
// dataDirectory() + "Corvane/".
std::string programDataDirectory();
// The settings file; fixed for the life of the program once first asked.
std::string settingsFilePath();
// Determines the settings file afresh and keeps it (start-up of the main window).
std::string determineSettingsFilePath();

std::string readSetting(std::string_view section, std::string_view key, std::string_view defaultValue);
// A write that fails is ignored: the next start uses the defaults.
void writeSetting(std::string_view section, std::string_view key, std::string_view value);
void deleteSetting(std::string_view section, std::string_view key);

// A stored drop-down index: the decimal number at the start of the value (a
// value that is no number reads 0), or `defaultIndex` when the key is absent.
int readSettingIndex(std::string_view section, std::string_view key, int defaultIndex);
void writeSettingIndex(std::string_view section, std::string_view key, int index);

}  // namespace corvane
