// corvane probe: which content-server line answers, and what its version file says.
// corvane update-check: the program's update check from the command line.
// Neither changes the settings. What a server or the settings file says is
// printed with its control characters escaped: an answer must not drive the
// terminal (escape sequences, a forged line).

#include <memory>

#include "cli/CommandLine.h"
#include "content/ContentService.h"
#include "online/ContentLines.h"
#include "online/FetchUrl.h"
#include "online/SiteProbe.h"
#include "online/UpdateCheck.h"
#include "shell/ProductInfo.h"
#include "shell/SettingsStore.h"
#include "text/ControlCharacters.h"

namespace corvane::cli {
namespace {

const char* const kLineOptions[3] = {"--line1", "--line2", "--line3"};

// The lines as the program sees them, each replaced by its option when given.
// The built-in service is started only when line 1 is left to it.
ContentLines linesFor(const Invocation& invocation, const SettingsStore& settings)
{
    ContentLines lines;
    for (int i = 0; i < 3; ++i) lines.urls[i] = invocation.value(kLineOptions[i], "\n");
    bool line1Given = lines.urls[0] != "\n";
    ContentLines stored = readContentLines(settings, line1Given ? std::string() : std::string("\n"));
    for (int i = 0; i < 3; ++i)
        if (lines.urls[i] == "\n") lines.urls[i] = stored.urls[i];
    if (lines.urls[0] == "\n") lines.urls[0] = startLocalContentService();
    return lines;
}

// Stops the built-in service, if a command started one, when the command ends.
struct LocalServiceStopper {
    ~LocalServiceStopper() { stopLocalContentService(); }
};

std::string withTrailingSlash(std::string url)
{
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

// Text from outside, safe to print.
std::string shown(std::string_view text) { return escapeControlCharacters(text); }

void printVersionValues(Invocation& invocation, const std::string& versionText)
{
    VersionFileValues values = readVersionFile(versionText, ProductVersion);
    invocation.printLine("最新版本号=" + shown(values.latestVersion));
    invocation.printLine("最新版下载地址=" + shown(values.downloadUrl));
    invocation.printLine("强制升级的版本号=" + shown(values.forcedVersions));
    invocation.printLine("kang=" + std::to_string(values.strokeOverrideText.size()) + " 字节");
}

int runProbe(Invocation& invocation)
{
    if (!invocation.arguments().empty()) return invocation.usageError("probe takes no arguments");
    LocalServiceStopper stopper;
    const SettingsStore settings;
    SiteProbe::Options options;
    options.useRememberedAddress = false;
    options.rememberChoice = false;
    SiteProbe probe(linesFor(invocation, settings), options);
    ProbeDecision decision = probe.decide();
    for (int line = 1; line <= 3; ++line) {
        LineProbeState state = probe.lineState(line);
        const std::string& url = probe.lines().urls[line - 1];
        std::string outcome = !state.probed ? "未探测" : state.answered ? "有答复" : "无答复";
        invocation.printLine(std::string(kLineMenuItemTexts[line]) + " " + (url.empty() ? "(空)" : shown(url)) + " " + outcome);
    }
    if (decision.versionText.empty()) {
        invocation.printLine("没有线路答复");
        return 1;
    }
    invocation.printLine("使用" + std::string(kLineMenuItemTexts[decision.lineNumber]) + ": " + shown(decision.contentBase));
    printVersionValues(invocation, decision.versionText);
    return 0;
}

int runUpdateCheck(Invocation& invocation)
{
    if (!invocation.arguments().empty()) return invocation.usageError("update-check takes no arguments");
    LocalServiceStopper stopper;
    std::string versionText;
    std::string server = invocation.value("--server");
    if (!server.empty()) {
        server = withTrailingSlash(server);
        if (!isWebAddress(server)) return invocation.usageError("--server needs an http:// or https:// address");
        versionText = fetchUrl(versionFileUrl(server));
        if (!isContentServerAnswer(versionText)) versionText.clear();
    } else {
        SettingsStore settings;
        SiteProbe::Options options;
        options.settings = &settings;  // the remembered line is asked first, as at a desktop start
        options.rememberChoice = false;
        SiteProbe probe(linesFor(invocation, settings), options);
        versionText = probe.decide().versionText;
    }
    VersionFileValues values = readVersionFile(versionText, ProductVersion);
    UpdateDecision decision = checkForUpdate(values.latestVersion, ProductVersion, true, false);
    // No server reached, or its answer was no version file: the check failed.
    if (decision.step == UpdateStep::ReportCheckFailed) return invocation.fail(decision.message);
    if (decision.step == UpdateStep::ReportUpToDate) {
        invocation.printLine(decision.message);
        return 0;
    }
    invocation.printLine("网上最新的版本号为:V" + shown(values.latestVersion));
    invocation.printLine("您正使用的版本号为:V" + std::string(ProductVersion));
    invocation.printLine("下载地址:" + (values.downloadUrl.empty() ? std::string("(无)") : shown(values.downloadUrl)));
    if (values.forced) invocation.printLine("此版本必须升级");
    return 0;
}

const bool probeRegistered = registerCommand(
    {"probe", "corvane probe [--line1 URL] [--line2 URL] [--line3 URL]",
     "which content-server line answers, and its version file", {"--line1", "--line2", "--line3"}, {}, runProbe});

const bool updateCheckRegistered = registerCommand(
    {"update-check", "corvane update-check [--server URL]", "check for a newer version of the program", {"--server"}, {}, runUpdateCheck});

}  // namespace
}  // namespace corvane::cli
