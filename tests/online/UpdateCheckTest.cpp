/*
 * Covers the update check from version file text to decision. readVersionFile takes four keys from
 * the product's own section, whose name and keys are matched regardless of letter case, and works
 * out whether the running version must be forced. checkForUpdate turns the latest version, the
 * manual flag and the forced flag into an UpdateStep with GBK message and title. handOverToUpdater
 * appends an updater section to a settings file only for web addresses. Stroke corrections are
 * published into process-wide state once per run, and UpdateFlowTest runs the whole path through a
 * real ContentService and SiteProbe.
 */
#include <gtest/gtest.h>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "knowledge/CharacterLookups.h"
#include "online/SiteProbe.h"
#include "online/UpdateCheck.h"
#include "platform/GbkConversion.h"
#include "platform/IniFile.h"
#include "shell/TemporaryHome.h"

namespace corvane {
namespace {

std::string gbk(std::string_view utf8) { return utf8ToGbk(utf8); }

TEST(ReadVersionFile, ReadsTheFourKeysOfTheProductSection)
{
    // Spaces around keys and values are trimmed, so " 最新版本号 = 19.7 " yields "19.7"; the same key
    // under another section is ignored.
    VersionFileValues values = readVersionFile(
        gbk("; version\r\n[Other]\r\n最新版本号=99\r\n[corvane]\r\n 最新版本号 = 19.7 \r\n"
            "最新版下载地址=https://example.org/Corvane.zip\r\n强制升级的版本号=/19.5/19.6/\r\nKANG=张-11/\r\n"),
        "19.6");
    EXPECT_EQ(values.latestVersion, "19.7");
    EXPECT_EQ(values.downloadUrl, "https://example.org/Corvane.zip");
    EXPECT_EQ(values.forcedVersions, "/19.5/19.6/");
    EXPECT_EQ(values.strokeOverrideText, gbk("张-11/"));
    // Forced because the current "19.6" appears as a whole entry between slashes in the forced
    // list.
    EXPECT_TRUE(values.forced);
    // "/19.61/" does not contain "/19.6/", so a prefix of an entry does not force the update.
    EXPECT_FALSE(readVersionFile(gbk("[Corvane]\r\n强制升级的版本号=/19.5/19.61/\r\n"), "19.6").forced);
}

TEST(ReadVersionFile, BrokenTextsGiveEmptyValues)
{
    // Empty text, binary bytes with NULs, keys with no section, a foreign section, and 100000
    // newlines ending in a lone bracket.
    const std::string broken[] = {
        "",
        std::string("\x80\xFF\x00[Corvane\x81]\r\n\xFE=\x00", 17),
        gbk("最新版本号=19.7\r\nkang=张-1/\r\n"),          // no section
        gbk("[Kelvimar]\r\n最新版本号=19.7\r\n"),           // another section
        std::string(100000, '\n') + "[",
    };
    for (const std::string& text : broken) {
        VersionFileValues values = readVersionFile(text, "19.6");
        EXPECT_EQ(values.latestVersion, "");
        EXPECT_EQ(values.strokeOverrideText, "");
        EXPECT_FALSE(values.forced);
        // An empty latest version on an automatic check must lead to no step at all.
        EXPECT_EQ(checkForUpdate(values.latestVersion, "19.6", false, values.forced).step, UpdateStep::Nothing);
    }
}

TEST(ReadVersionFile, AHugeKangWithoutSlashesIsPublishedOnceAndReadsZero)
{
    std::string kang;
    while (kang.size() < 100 * 1024) kang += gbk("张-11王-4李");
    VersionFileValues values = readVersionFile("[Corvane]\r\nkang=" + kang + "\r\n", "19.6");
    // The text is kept whole, with no length cap.
    EXPECT_EQ(values.strokeOverrideText, kang);

    // Publishing is process-wide and succeeds once per run, so this test must be the first in the
    // run to publish.
    EXPECT_TRUE(publishStrokeCorrections(values));
    EXPECT_EQ(strokeOverrideText(), kang);
    EXPECT_EQ(kangxiStrokes(gbk("张")), 0);  // an entry without "/" reads 0
    EXPECT_EQ(kangxiStrokes(gbk("王")), 0);

    VersionFileValues later;
    later.strokeOverrideText = gbk("张-11/");
    EXPECT_FALSE(publishStrokeCorrections(later));  // published once per run
    EXPECT_EQ(strokeOverrideText(), kang);
}

TEST(CheckForUpdate, VersionsCompareAsDecimalNumbers)
{
    struct Case {
        const char* text;
        double number;
    } numbers[] = {{"19.6", 19.6}, {"19.10", 19.1}, {"19.60", 19.6}, {"20", 20}, {" 19.7b", 19.7},
                   {"", 0}, {"abc", 0}, {".5", 0.5}, {"19.", 19}, {"V19.7", 0}};
    // Reads a leading decimal number after optional spaces and stops at the first other character:
    // "19.10" is 19.1, "19.7b" is 19.7, and "V19.7" is 0 because no digit leads.
    for (const Case& c : numbers) EXPECT_DOUBLE_EQ(versionNumber(c.text), c.number) << c.text;

    EXPECT_TRUE(isNewerVersion("19.7", "19.6"));
    EXPECT_FALSE(isNewerVersion("19.10", "19.6"));  // reads 19.1: older
    EXPECT_FALSE(isNewerVersion("19.60", "19.6"));
    EXPECT_FALSE(isNewerVersion("", "19.6"));
    // A difference of 2e-7 counts as newer while 1e-8 does not, so very small differences are
    // ignored.
    EXPECT_TRUE(isNewerVersion("19.6000002", "19.6"));
    EXPECT_FALSE(isNewerVersion("19.60000001", "19.6"));
}

TEST(CheckForUpdate, DecidesBetweenNothingTheReportTheQuestionAndTheHandOver)
{
    // Manual only chooses between saying nothing and reporting; forced alone without a newer
    // version does nothing, and a newer forced version is handed over on an automatic check.
    struct Case {
        const char* latest;
        bool manual;
        bool forced;
        UpdateStep step;
    } cases[] = {
        {"19.6", false, false, UpdateStep::Nothing},
        {"19.6", true, false, UpdateStep::ReportUpToDate},
        {"19.6", false, true, UpdateStep::Nothing},  // forced, but nothing newer
        {"19.10", false, false, UpdateStep::Nothing},
        {"19.10", true, false, UpdateStep::ReportUpToDate},
        // No version number: nothing was learnt, and the manual check says so.
        {"", true, false, UpdateStep::ReportCheckFailed},
        {"abc", true, false, UpdateStep::ReportCheckFailed},
        {"V19.7", true, false, UpdateStep::ReportCheckFailed},
        {"", false, true, UpdateStep::Nothing},
        {" 0", true, false, UpdateStep::ReportUpToDate},
        {"19.7", false, false, UpdateStep::AskToUpdate},
        {"19.7", true, false, UpdateStep::AskToUpdate},
        {"19.7", false, true, UpdateStep::HandOver},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkForUpdate(c.latest, "19.6", c.manual, c.forced).step, c.step) << c.latest << c.manual << c.forced;

    UpdateDecision report = checkForUpdate("19.6", "19.6", true, false);
    EXPECT_EQ(report.message, gbk("您的版本是最新的!"));
    EXPECT_EQ(report.title, gbk("检测结果"));
    UpdateDecision failed = checkForUpdate("", "19.6", true, false);
    EXPECT_EQ(failed.message, gbk("无法连接升级服务器，请稍后再试"));
    EXPECT_EQ(failed.title, gbk("检测结果"));
    UpdateDecision question = checkForUpdate("19.7", "19.6", false, false);
    // The question shows both versions with a "V" prefix and CRLF line breaks.
    EXPECT_EQ(question.message, gbk("网上最新的版本号为:V19.7\r\n您正使用的版本号为:V19.6\r\n\r\n是否更新?"));
    EXPECT_EQ(question.title, gbk("升级提示"));
}

TEST(HandOverToUpdater, WritesTheUpdaterSettingsAndOpensOnlyWebAddresses)
{
    testing::TemporaryHome home;
    // The updater settings file lives under the home's config directory; existing content is
    // written first to see that it survives.
    const auto path = home.root() / "config" / "Kelvimar.txt";
    testing::writeWholeFile(path, gbk("[Corvane]\r\n名称字数=2\r\n"));
    EXPECT_EQ(updaterSettingsFilePath(), path.string());

    // A valid web address comes back unchanged as the address handed over.
    EXPECT_EQ(handOverToUpdater("https://example.org/Corvane-19.7.zip"), "https://example.org/Corvane-19.7.zip");
    std::string file = testing::readWholeFile(path);
    EXPECT_TRUE(file.starts_with(gbk("[Corvane]\r\n名称字数=2\r\n")));  // the settings stay
    std::size_t title = file.find(gbk("窗口标题=Corvane\r\n"));
    std::size_t directory = file.find(gbk("文件保存=/"));
    std::size_t remote = file.find(gbk("远程文件=https://example.org/Corvane-19.7.zip\r\n"));
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(directory, std::string::npos);
    ASSERT_NE(remote, std::string::npos);
    // The updater section comes first, then title, download directory ending in "/", and remote
    // file, in that order.
    EXPECT_LT(file.find(gbk("[软件升级]")), title);
    EXPECT_LT(title, directory);
    EXPECT_LT(directory, remote);
    EXPECT_TRUE(readIniValue(path.string(), gbk("软件升级"), gbk("文件保存"), "").ends_with("/"));

    // Each rejected input returns an empty string, and the existing section keeps its value.
    for (const char* unsafe : {"file:///etc/passwd", "javascript:alert(1)", "", "update.exe", "http://a b/",
                               "https://example.org/\r\n[Corvane]"}) {
        EXPECT_EQ(handOverToUpdater(unsafe), "") << unsafe;
        EXPECT_EQ(readIniValue(path.string(), "Corvane", gbk("名称字数"), ""), "2");
    }
    // A value never adds lines to the file.
    EXPECT_EQ(readIniValue(path.string(), gbk("软件升级"), gbk("远程文件"), ""), "https://example.org/");
}

// The start-up flow on the service's own version file: probe, read, check.
class UpdateFlowTest : public ::testing::Test {
protected:
    // Clears the served files so later tests don't serve this test's version file.
    void TearDown() override { setContentSiteFiles({}); }

    UpdateDecision checkAtStart(const std::string& utf8VersionFile, bool manual)
    {
        const auto path = m_home.root() / "cname.txt";
        testing::writeWholeFile(path, gbk(utf8VersionFile));
        // The content service serves the file just written as its version file.
        setContentSiteFiles({path.string(), {}});
        ContentService service;
        EXPECT_TRUE(service.start());
        // The service is the only line, so the probe picks it and its text becomes the version
        // text read next.
        SiteProbe probe(ContentLines{{service.baseUrl(), "", ""}});
        ProbeDecision decision = probe.decide();
        VersionFileValues values = readVersionFile(decision.versionText, "19.6");
        // A manual check passes forced as false, so a manual check never hands over.
        return checkForUpdate(values.latestVersion, "19.6", manual, manual ? false : values.forced);
    }

    testing::TemporaryHome m_home;
};

TEST_F(UpdateFlowTest, TheServedVersionDecidesTheCheck)
{
    EXPECT_EQ(checkAtStart("[Corvane]\r\n最新版本号=19.6\r\n", false).step, UpdateStep::Nothing);
    EXPECT_EQ(checkAtStart("[Corvane]\r\n最新版本号=19.6\r\n", true).message, gbk("您的版本是最新的!"));
    EXPECT_EQ(checkAtStart("[Corvane]\r\n最新版本号=19.7\r\n", false).step, UpdateStep::AskToUpdate);
    EXPECT_EQ(checkAtStart("[Corvane]\r\n最新版本号=19.7\r\n强制升级的版本号=/19.5/19.6/\r\n", false).step,
              UpdateStep::HandOver);
    // "19.10" reads as 19.1, older than 19.6, so nothing happens.
    EXPECT_EQ(checkAtStart("[Corvane]\r\n最新版本号=19.10\r\n", false).step, UpdateStep::Nothing);
}

}  // namespace
}  // namespace corvane
