#pragma once
// The update check on the version file ("ver/cname.txt", INI, GBK, section
// "Corvane"): keys "最新版本号", "最新版下载地址", "强制升级的版本号" and "kang".
//
// Flow of the desktop program, after the site probe (SiteProbe.h), on the
// probe's completion thread:
//   values = readVersionFile(decision.versionText);
//   publishStrokeCorrections(values);
//   checkForUpdate(values.latestVersion, ProductVersion, /*manual=*/false, values.forced)
// and on the menu item "软件升级" the same check with the kept values,
// manual = true and forced = false. The caller carries out the decision:
//   Nothing         — nothing;
//   ReportUpToDate  — message box (information icon) with title and message;
//   ReportCheckFailed — message box (warning icon) with title and message: the
//                     manual check had no version file to go by (no line
//                     answered, or the answer held no "最新版本号" number);
//   AskToUpdate     — minimise the main window, ask (Yes/No, title and message);
//                     No restores the window, Yes goes on as HandOver;
//   HandOver        — minimise the main window, then handOverToUpdater(), open
//                     the returned address in the browser when it is not empty,
//                     hide the main window and end the program one second later
//                     through the normal close sequence.
//
// Safe form: no updater program is carried, written or started, and nothing
// downloaded is ever written or run; the user's browser fetches the new version.

#include <string>
#include <string_view>

namespace corvane {

extern const std::string_view kUpdateMenuItem;       // "软件升级"
extern const std::string_view kUpToDateMessage;      // "您的版本是最新的!"
extern const std::string_view kUpToDateTitle;        // "检测结果"
extern const std::string_view kCheckFailedMessage;   // "无法连接升级服务器，请稍后再试"
extern const std::string_view kUpdateQuestionTitle;  // "升级提示"

struct VersionFileValues {
    std::string latestVersion;
    std::string downloadUrl;
    std::string forcedVersions;  // "/19.5/19.6/"
    std::string strokeOverrideText;
    bool forced = false;  // forcedVersions holds "/" + current + "/"
};

// Reads the values of the version text; all empty when there is none or it has
// no such section. Uses the INI rules of the settings file.
VersionFileValues readVersionFile(std::string_view versionText, std::string_view currentVersion);

// Publishes the stroke corrections of the run ("kang"). Only the first call of
// the process publishes (true); later calls change nothing (false), so the
// corrections cannot change under a running lookup after start-up.
bool publishStrokeCorrections(const VersionFileValues& values);

// The decimal reading of a version text: the leading number ("19.10" reads
// 19.1, "19.7b" 19.7); empty or non-numeric text reads 0.
double versionNumber(std::string_view text);
// latest − current > 0.0000001.
bool isNewerVersion(std::string_view latest, std::string_view current);
// The text starts with a decimal number (after blanks): what a version file's
// "最新版本号" holds. Empty, "abc" or "V19.7" are no version: whatever gave
// them was not a version file, and a check on them found nothing out.
bool isVersionNumber(std::string_view text);

enum class UpdateStep { Nothing, ReportUpToDate, ReportCheckFailed, AskToUpdate, HandOver };

struct UpdateDecision {
    UpdateStep step = UpdateStep::Nothing;
    std::string title;    // GBK, for ReportUpToDate and AskToUpdate
    std::string message;  // GBK
};

// A manual check whose latest version is no version number (isVersionNumber)
// reports that the server could not be reached, never that the version is
// current; the check of a start says nothing then.
UpdateDecision checkForUpdate(std::string_view latest, std::string_view current, bool manual, bool forced);

// The updater's settings file: "Kelvimar.txt" in the settings file's fallback
// place ($XDG_CONFIG_HOME, default ~/.config/).
std::string updaterSettingsFilePath();

// The hand-over: writes section "软件升级" of the updater's settings file —
// "窗口标题" = product name, "文件保存" = the running program's directory with
// a trailing "/", "远程文件" = the download address, in this order — and
// returns the address to open in the browser: the download address when it is
// an http/https address (isWebAddress), otherwise "".
std::string handOverToUpdater(const std::string& downloadUrl);

}  // namespace corvane
