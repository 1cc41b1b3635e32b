/*
 * Tests SiteProbe, which picks which of three content lines (base URLs) the program uses, and the
 * ContentLines helpers around it. A remembered address from the settings is asked first, but only
 * when it equals one of the lines; otherwise lines are asked in order and the first whose version
 * file reads as a content-server answer wins. TestServer instances answer every request with fixed
 * GBK text and count requests, so tests can prove which lines were never asked. probeLines only
 * forgets a remembered line that failed; decide, or keepDecision after probeLines, writes the
 * chosen address and sets the content base, unless rememberChoice is off.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "online/ContentBase.h"
#include "online/ContentLines.h"
#include "online/SiteProbe.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/TestServers.h"

namespace corvane {
namespace {

using testing::SilentServer;
using testing::TestServer;

// Short limits keep dead, silent or oversized lines from holding a test for the default 20 s
// time-out mentioned in the hanging-probe test.
const FetchLimits kQuickLimits{std::chrono::milliseconds(1000), std::chrono::milliseconds(1500), 16 * 1024 * 1024};

class SiteProbeTest : public ::testing::Test {
protected:
    // A line that answers as a content server, counting its requests.
    std::unique_ptr<TestServer> answeringLine(const std::string& utf8Text = "[Corvane]\r\n最新版本号=19.6\r\n")
    {
        // Every path gets the same GBK answer; the default text holds the version key word, so it
        // counts as a content-server answer.
        auto server = std::make_unique<TestServer>();
        server->answerAll(utf8ToGbk(utf8Text));
        server->start();
        return server;
    }

    ProbeDecision probe(const ContentLines& lines)
    {
        SiteProbe::Options options;
        options.settings = &m_home.settings();
        options.limits = kQuickLimits;
        SiteProbe probe(lines, options);
        return probe.decide();
    }

    std::string rememberedSite() const
    {
        // The "<absent>" default tells a missing key apart from one that was emptied, which reads
        // as "".
        return m_home.settings().value(SiteSection, settingKeys::SiteAddress, "<absent>");
    }

    // Each test gets its own temporary home, so remembered addresses never carry over between
    // tests.
    testing::TemporaryHome m_home;
};

TEST_F(SiteProbeTest, ARememberedLineThatAnswersIsUsedWithoutProbingTheOthers)
{
    auto line1 = answeringLine();
    auto line2 = answeringLine("Kelvimar 软件");
    m_home.settings().write(SiteSection, settingKeys::SiteAddress, line2->baseUrl());
    const std::string settingsBefore = testing::readWholeFile(m_home.settings().filePath());

    ProbeDecision decision = probe({{line1->baseUrl(), line2->baseUrl(), ""}});
    EXPECT_EQ(decision.contentBase, line2->baseUrl());
    EXPECT_TRUE(decision.rememberedAddress);
    EXPECT_EQ(decision.lineNumber, 2);
    EXPECT_EQ(decision.versionText, utf8ToGbk("Kelvimar 软件"));
    EXPECT_EQ(line1->requests(), 0);
    EXPECT_EQ(testing::readWholeFile(m_home.settings().filePath()), settingsBefore);  // not rewritten
}

TEST_F(SiteProbeTest, ARememberedAddressThatIsNoLineIsNeverAsked)
{
    // An earlier run's built-in service port, now held by some other process
    // that answers like a content server.
    auto line1 = answeringLine();
    // Answers like a content server but is not among the lines, so the probe must ignore the
    // remembered address without sending it anything.
    auto stranger = answeringLine("[Corvane]\r\n最新版本号=99\r\n");
    m_home.settings().write(SiteSection, settingKeys::SiteAddress, stranger->baseUrl());

    ProbeDecision decision = probe({{line1->baseUrl(), "", ""}});
    EXPECT_EQ(decision.contentBase, line1->baseUrl());
    EXPECT_FALSE(decision.rememberedAddress);
    EXPECT_EQ(decision.lineNumber, 1);
    EXPECT_EQ(decision.versionText, utf8ToGbk("[Corvane]\r\n最新版本号=19.6\r\n"));
    EXPECT_EQ(stranger->requests(), 0);
    // The address that was not a line is replaced by the line actually chosen.
    EXPECT_EQ(rememberedSite(), line1->baseUrl());
}

TEST_F(SiteProbeTest, ARememberedLineThatIsDownIsForgottenAndTheFirstAnsweringLineWritten)
{
    auto line1 = answeringLine();
    const std::string line2 = testing::deadBaseUrl();
    m_home.settings().write(SiteSection, settingKeys::SiteAddress, line2);

    ContentLines lines{{line1->baseUrl(), line2, ""}};
    SiteProbe::Options options;
    options.settings = &m_home.settings();
    options.limits = kQuickLimits;
    SiteProbe probe(lines, options);
    const std::optional<ProbeDecision> decision = probe.probeLines();
    // The probing thread only forgets; the choice is written by its owner.
    EXPECT_EQ(rememberedSite(), "");
    // keepDecision is the step that writes the remembered site and sets the process-wide content
    // base.
    probe.keepDecision(*decision);

    EXPECT_EQ(decision->contentBase, line1->baseUrl());
    EXPECT_EQ(decision->lineNumber, 1);
    // Line number 1 maps to the Line1 menu item, so the line menu shows the line in use.
    EXPECT_EQ(checkedItemFor(decision->lineNumber), LineMenuItem::Line1);
    EXPECT_EQ(decision->versionText, utf8ToGbk("[Corvane]\r\n最新版本号=19.6\r\n"));
    EXPECT_EQ(rememberedSite(), line1->baseUrl());
    EXPECT_EQ(contentBase(), line1->baseUrl());
    EXPECT_FALSE(probe.lineState(2).probed);  // line 1 answered: line 2 is not asked
}

TEST_F(SiteProbeTest, AllLinesDownLeavesLine1WithoutVersionTextAndWritesNothing)
{
    SilentServer silent;
    const std::string line1 = testing::deadBaseUrl();
    ProbeDecision decision = probe({{line1, silent.baseUrl(), ""}});
    EXPECT_EQ(decision.contentBase, line1);
    EXPECT_EQ(decision.lineNumber, 1);
    EXPECT_EQ(decision.versionText, "");
    EXPECT_EQ(rememberedSite(), "<absent>");
    // The explanation's closing number is the length of the version text, 0 here.
    std::string explanation = lineExplanationText(decision.contentBase, decision.versionText.size());
    EXPECT_TRUE(explanation.ends_with(utf8ToGbk("当前软件访问节点为：") + decision.contentBase + utf8ToGbk("  标记：0")));
}

TEST_F(SiteProbeTest, BrokenLinesAreSkippedUntilOneAnswers)
{
    // Each broken line is line 1 or 2 in turn; line 3 always answers.
    TestServer error, loop, huge, junk, unrelated;
    // A 500 status is rejected even though the body carries both words an answer needs.
    error.answerAll(utf8ToGbk("软件 最新版本号"), 500);
    // Redirects every request to itself, so a client that follows redirects never gets a body.
    loop.server().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.path);
    });
    huge.server().Get(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(50u * 1024 * 1024, 'k'), "text/plain");
    });
    // The explicit length keeps the NUL byte inside the string.
    junk.answerAll(std::string("\x80\xFF\x00\x81", 4));
    unrelated.answerAll("<html>It works!</html>");
    for (TestServer* server : {&error, &loop, &huge, &junk, &unrelated}) server->start();
    SilentServer silent;
    auto line3 = answeringLine("KELVIMAR");  // capitals count

    const std::vector<std::string> broken = {error.baseUrl(), loop.baseUrl(), huge.baseUrl(), junk.baseUrl(),
                                             unrelated.baseUrl(), silent.baseUrl(), "", "不是网址", "file:///tmp/", "ftp://127.0.0.1/"};
    for (std::size_t i = 0; i + 1 < broken.size(); i += 2) {
        ProbeDecision decision = probe({{broken[i], broken[i + 1], line3->baseUrl()}});
        EXPECT_EQ(decision.contentBase, line3->baseUrl()) << broken[i] << " " << broken[i + 1];
        EXPECT_EQ(decision.lineNumber, 3);
        EXPECT_EQ(decision.versionText, "KELVIMAR");
    }
}

TEST_F(SiteProbeTest, ARememberedAddressThatIsNoUrlIsEmptied)
{
    auto line1 = answeringLine();
    for (std::string stored : {utf8ToGbk("不是网址"), std::string("javascript:alert(1)//"), std::string("\x81")}) {
        m_home.settings().write(SiteSection, settingKeys::SiteAddress, stored);
        ProbeDecision decision = probe({{line1->baseUrl(), "", ""}});
        EXPECT_EQ(decision.lineNumber, 1) << stored;
        EXPECT_EQ(rememberedSite(), line1->baseUrl());
    }
}

TEST_F(SiteProbeTest, TheUsersLineIsProbedFirstAtTheNextStart)
{
    auto line1 = answeringLine();
    auto line3 = answeringLine("软件");
    ContentLines lines{{line1->baseUrl(), "", line3->baseUrl()}};

    chooseLineMenuItem(m_home.settings(), LineMenuItem::Line3, lines);
    EXPECT_EQ(rememberedSite(), line3->baseUrl());
    ProbeDecision decision = probe(lines);
    EXPECT_EQ(decision.contentBase, line3->baseUrl());
    EXPECT_EQ(decision.lineNumber, 3);
    EXPECT_EQ(line1->requests(), 0);

    chooseLineMenuItem(m_home.settings(), LineMenuItem::Automatic, lines);
    EXPECT_EQ(rememberedSite(), "<absent>");
    EXPECT_EQ(probe(lines).lineNumber, 1);
}

TEST_F(SiteProbeTest, ACommandLineProbeLeavesTheSettingsAlone)
{
    auto line1 = answeringLine();
    m_home.settings().write(SiteSection, settingKeys::SiteAddress, "http://127.0.0.1:1/");
    const std::string before = testing::readWholeFile(m_home.settings().filePath());
    SiteProbe::Options options;
    options.settings = &m_home.settings();
    options.rememberChoice = false;
    options.limits = kQuickLimits;
    SiteProbe probe({{line1->baseUrl(), "", ""}}, options);
    EXPECT_EQ(probe.decide().lineNumber, 1);
    EXPECT_EQ(testing::readWholeFile(m_home.settings().filePath()), before);
}

TEST_F(SiteProbeTest, ClosingDuringAHangingProbeDoesNotWaitForTheTimeOut)
{
    SilentServer silent;
    auto started = std::chrono::steady_clock::now();
    {
        // Default options, hence the long time-out that cancellation must cut short.
        SiteProbe probe(ContentLines{{silent.baseUrl(), "", ""}});  // default 20 s time-out
        std::atomic<bool> cancelled{false};
        // probeLines reads the cancel flag while it waits; the worker thread must finish soon
        // after the flag is set.
        std::thread worker([&] { probe.probeLines(&cancelled); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancelled = true;
        worker.join();
    }
    // The 10 s bound lies well below the 20 s time-out, so passing shows the cancel took effect.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(ContentLines, AnswersCountByTheirWords)
{
    // An answer counts when it holds the version key word, the two-character GBK word for
    // software, or the Latin product word in any letter case; partial words and empty text do not.
    struct Case {
        std::string text;
        bool answers;
    } cases[] = {
        {utf8ToGbk("最新版本号=19.6"), true},
        {utf8ToGbk("本软件"), true},
        {"kelvimar", true},
        {"KeLvImAr", true},
        {"kelvima", false},
        {"", false},
        {utf8ToGbk("软"), false},
        // "软件" GBK is C8ED BCFE; found only across other characters it does not count.
        {"\xB0\xC8\xED\xBC\xFE\xB0", false},
    };
    // Failures print the text converted to UTF-8 so it is readable in the log.
    for (const Case& c : cases) EXPECT_EQ(isContentServerAnswer(c.text), c.answers) << gbkToUtf8(c.text);
}

TEST(ContentLines, LinesComeFromTheSettingsWithTheBuiltInServiceAsLine1)
{
    testing::TemporaryHome home;
    ContentLines lines = readContentLines(home.settings(), "http://127.0.0.1:8416/");
    EXPECT_EQ(lines.urls[0], "http://127.0.0.1:8416/");
    EXPECT_EQ(lines.urls[1], "");
    EXPECT_EQ(lines.urls[2], "");
    home.settings().write(SiteSection, kContentLineKeys[0], "http://example.org/a/");
    home.settings().write(SiteSection, kContentLineKeys[2], "http://example.org/c/");
    lines = readContentLines(home.settings(), "http://127.0.0.1:8416/");
    EXPECT_EQ(lines.urls[0], "http://example.org/a/");
    EXPECT_EQ(lines.urls[2], "http://example.org/c/");
    EXPECT_EQ(lineNumberOf("http://example.org/c/", lines), 3);
    EXPECT_EQ(lineNumberOf("http://example.org/", lines), 0);
    EXPECT_EQ(lineNumberOf("", lines), 0);
    // The version file sits at a fixed relative path appended to the line's base.
    EXPECT_EQ(versionFileUrl("http://example.org/a/"), "http://example.org/a/ver/cname.txt");
}

TEST(ContentLines, TheExplanationNamesTheLineInUseAndTheVersionTextLength)
{
    // The text is a numbered list of paragraphs with CRLF line breaks, closed by the current base
    // and the number passed in, 71 here.
    std::string text = lineExplanationText("http://127.0.0.1:8416/", 71);
    EXPECT_TRUE(text.starts_with(utf8ToGbk("为了全国各地用户都能正常访问软件里内嵌的网页等各类信息，本软件设置了多条访问线路供用户选择\r\n\r\n（1）")));
    EXPECT_NE(text.find(utf8ToGbk("（3）当您更改了线路后，软件需要重打开才会生效\r\n\r\n（4）")), std::string::npos);
    EXPECT_TRUE(text.ends_with(utf8ToGbk("\r\n\r\n当前软件访问节点为：http://127.0.0.1:8416/  标记：71")));
}

}  // namespace
}  // namespace corvane
