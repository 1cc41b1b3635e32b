#pragma once
// The three content-server lines ("线路一", "线路二", "线路三"), the line the
// user remembered, and the texts and actions of the menu "访问线路设置".
//
// Settings (section SiteSection "最佳速度的站点" of the settings file):
//   "线路一" line 1's base URL; empty or absent: the built-in content service
//   "线路二" line 2's base URL; empty or absent: a line that never answers
//   "线路三" line 3's base URL; empty or absent: a line that never answers
//   "站点地址" the remembered line (written by the probe and the menu)
// A base URL ends in "/"; the version file is base + "ver/cname.txt".

#include <array>
#include <string>
#include <string_view>

namespace corvane {

class SettingsStore;

struct ContentLines {
    std::array<std::string, 3> urls;  // lines 1, 2, 3; "" never answers
};

// Setting keys of the three lines (GBK), in SiteSection.
extern const std::string_view kContentLineKeys[3];

// The lines from the settings; line 1 is `builtInBaseUrl` unless set.
ContentLines readContentLines(const SettingsStore& settings, const std::string& builtInBaseUrl);

// base + "ver/" + "cname.txt".
std::string versionFileUrl(std::string_view baseUrl);

// A probe answer counts when it holds "软件" or "最新版本号" (GBK, exact) or
// "kelvimar" in any letter case.
bool isContentServerAnswer(std::string_view answer);

// 1, 2 or 3 for the line `contentBase` equals, 0 for none.
int lineNumberOf(std::string_view contentBase, const ContentLines& lines);

// The menu "访问线路设置" (GBK texts).
enum class LineMenuItem { Automatic, Line1, Line2, Line3 };
extern const std::string_view kLineMenuTitle;          // "访问线路设置"
extern const std::string_view kLineMenuItemTexts[4];   // "自动选择", "线路一", "线路二", "线路三"
extern const std::string_view kLineExplanationItem;    // "操作说明"
extern const std::string_view kLineChangedMessage;     // "设置已经更改，如果需要立即生效，请重新打开软件！"
extern const std::string_view kLineChangedTitle;       // "提示" (information icon)
extern const std::string_view kLineExplanationTitle;   // "说明" (question icon)

// The item to check for the line in use: Line1..Line3, or Automatic for 0.
LineMenuItem checkedItemFor(int lineNumber);

// What a click on an item does to the settings: "自动选择" deletes "站点地址",
// a line writes its URL there. The caller then checks the clicked item and shows
// kLineChangedMessage; the line in use does not change during the run.
void chooseLineMenuItem(SettingsStore& settings, LineMenuItem item, const ContentLines& lines);

// The text of "操作说明": the numbered advice, then the line in use and the
// length in bytes of the version text received ("  标记：0" without one).
std::string lineExplanationText(std::string_view contentBase, std::size_t versionTextLength);

}  // namespace corvane
