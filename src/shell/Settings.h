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
extern const std::string_view SiteSection;  // "最佳速度的站点"

// Keys of the settings file (GBK). Drop-down selections are stored as the
// 0-based item index in decimal digits.
namespace settingKeys {
extern const std::string_view NameLength;  // "名称字数"
extern const std::string_view RegionName;  // "地区名"
extern const std::string_view IndustryName;  // "类别名"
inline constexpr std::string_view FixedCharacters[5] = {"A1", "A2", "A3", "A4", "A5"};
extern const std::string_view WindowState;  // "位置A": 0 normal, 2 minimised, 3 maximised
extern const std::string_view BirthYear;  // "选项18", 0 = 1949
extern const std::string_view BirthMonth;  // "选项21", 0 = January
extern const std::string_view BirthDay;  // "选项22", 0 = day 1
extern const std::string_view BirthHour;  // "选项23", 24 = 未知
extern const std::string_view Sex;  // "选项sx", 0 男, 1 女
extern const std::string_view OwnerSurname;  // "老板姓名1"
extern const std::string_view OwnerGivenName;  // "老板姓名2"
extern const std::string_view SiteAddress;  // "站点地址" (in SiteSection)
}  // namespace settingKeys

// "用户注意.txt" and its content, CR LF included.
extern const std::string_view NoticeFileName;
extern const std::string_view NoticeText;

// Where this start keeps its files.
struct SettingsLocations {
    std::string dataDirectory;      // ends in "/"
    std::string settingsFile;       // where settings are read and saved
    bool fallbackSettings = false;  // settingsFile is the fallback file
    std::string notice;             // GBK; a problem with the settings' place, to be said once
};

// Finds the data directory (creating it and writing the notice there) and the
// settings file, at start-up. A readable settings file that cannot be saved
// where it lies is carried over to the fallback file; leftovers of interrupted
// saves are removed. SettingsStore calls it once per run.
SettingsLocations findSettingsLocations();

// A save that failed at `locations.settingsFile`: the settings move to the
// fallback file, the values of the old file carried over, with a notice.
// False when they are in the fallback file already.
bool moveSettingsToFallback(SettingsLocations& locations);

}  // namespace corvane
