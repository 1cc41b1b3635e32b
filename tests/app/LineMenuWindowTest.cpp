/*
 * Checks how the started program picks a content line at startup and how its line menu reacts when
 * the user picks a line. Each test writes three line addresses, and sometimes a remembered site,
 * into a fresh temporary home. It then starts the program and waits for the probe to decide. After
 * that it compares which local servers were asked, the content base in use, the saved site address
 * and the check marks of the four menu items. Message boxes raised by menu items are caught by a
 * watch that answers them with Ok, so no test blocks on a dialog.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/ContentLines.h"
#include "app/OnlineWindowTest.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/TestServers.h"

using corvane::LineMenuItem;
using corvane::testing::MessageBoxWatch;
using corvane::testing::StartedProgram;
using corvane::testing::TestServer;
using Marks = std::vector<bool>;  // "自动选择", "线路一", "线路二", "线路三"

namespace {

// Starts a server that answers every request with the given text converted to GBK. The default
// body holds a section header and a version entry; other bodies check which replies the probe
// accepts. The caller owns the server, and its request counter shows whether the probe contacted
// it.
std::unique_ptr<TestServer> answeringLine(const std::string& utf8Text = "[Corvane]\r\n最新版本号=19.6\r\n")
{
    auto server = std::make_unique<TestServer>();
    server->answerAll(corvane::utf8ToGbk(utf8Text));
    server->start();
    return server;
}

}  // namespace

class LineMenuWindowTest : public QObject {
    Q_OBJECT
public:
    // QTest calls this before the QApplication exists, so environment preparation happens ahead of
    // any Qt setup.
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    // Created anew in init and dropped in cleanup, so each test starts from an empty settings
    // file.
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;

    // Writes the addresses in kContentLineKeys order. An empty string is stored as it is, and the
    // program then shows that line as unset and disabled.
    void setLines(const std::string& line1, const std::string& line2, const std::string& line3)
    {
        const std::string urls[3] = {line1, line2, line3};
        for (int i = 0; i < 3; ++i) m_home->settings().write(corvane::SiteSection, corvane::kContentLineKeys[i], urls[i]);
    }

    // The "<absent>" fallback lets a test tell a key that was never written apart from one written
    // with any value.
    std::string rememberedSite() const
    {
        return m_home->settings().value(corvane::SiteSection, corvane::settingKeys::SiteAddress, "<absent>");
    }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }
    void init() { m_home = std::make_unique<corvane::testing::TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    // Closing the program while line 1 keeps the probe waiting ends the probe
    // at once: no worker is left and no line is chosen after the close.
    void closingDuringAHangingProbeEndsIt()
    {
        // The silent server accepts the connection but never replies, so the probe's fetch hangs
        // until something ends it.
        corvane::testing::SilentServer silent;
        setLines(silent.baseUrl(), "", "");
        StartedProgram program(m_home->settings());
        // The probe object is created from the event loop, so the test polls until it exists.
        QTRY_VERIFY(program.probe() != nullptr);
        QTest::qWait(300);  // the fetch is under way
        QElapsedTimer clock;
        clock.start();
        program.window().close();
        // The close must return well before any network timeout could end the fetch on its own.
        QVERIFY(clock.elapsed() < 5000);
        // No background job may outlive the window.
        QCOMPARE(corvane::liveBackgroundJobCount(), 0);
        // Gives a late completion a chance to arrive; the probe must still be undecided and
        // nothing may be saved.
        QTest::qWait(100);
        QVERIFY(!program.probe()->isDecided());
        QCOMPARE(rememberedSite(), std::string("<absent>"));
    }

    void rememberedLineThatAnswersIsUsedWithoutProbingTheOthers()
    {
        auto line1 = answeringLine();
        // This body has no version entry but contains the name, and the test expects it to be
        // accepted.
        auto remembered = answeringLine("Kelvimar 软件");
        setLines(line1->baseUrl(), remembered->baseUrl(), "");
        // Stores line two's address as the remembered site, which the probe tries first.
        m_home->settings().write(corvane::SiteSection, corvane::settingKeys::SiteAddress, remembered->baseUrl());

        StartedProgram program(m_home->settings());  // the probe starts from the event loop
        // The snapshot is taken before the probe runs, so the later comparison proves the file was
        // not rewritten when the remembered line answered.
        const std::string settingsBefore = corvane::testing::readWholeFile(m_home->settings().filePath());
        QVERIFY(program.waitForProbe());
        // Zero requests to line one shows the remembered line was tried alone.
        QCOMPARE(line1->requests(), 0);
        QCOMPARE(remembered->requests(), 1);
        QCOMPARE(corvane::contentBase(), remembered->baseUrl());
        QCOMPARE(corvane::testing::readWholeFile(m_home->settings().filePath()), settingsBefore);  // not rewritten
        // The remembered line is line two, which is the third entry of Marks.
        QCOMPARE(program.checkMarks(), (Marks{false, false, true, false}));
    }

    void rememberedLineThatIsDownIsForgottenAndLineOneChosenAndWritten()
    {
        auto line1 = answeringLine();
        // An address that refuses connections, so the remembered line fails at once.
        const std::string line2 = corvane::testing::deadBaseUrl();
        setLines(line1->baseUrl(), line2, "");
        m_home->settings().write(corvane::SiteSection, corvane::settingKeys::SiteAddress, line2);

        StartedProgram program(m_home->settings());
        QVERIFY(program.waitForProbe());
        // The failed remembered line is replaced by line one, which is also saved.
        QCOMPARE(rememberedSite(), line1->baseUrl());
        QCOMPARE(corvane::contentBase(), line1->baseUrl());
        QCOMPARE(program.checkMarks(), (Marks{false, true, false, false}));
    }

    // Line 1 refuses connections; lines 2 and 3 are empty (never answer).
    void allLinesDownUseLineOneWithoutVersionText()
    {
        // Line one refuses connections and the other two are empty, so no line can answer.
        setLines(corvane::testing::deadBaseUrl(), "", "");
        StartedProgram program(m_home->settings());
        QVERIFY(program.waitForProbe());
        // Falling back to line one by default leaves the settings untouched, unlike a line that
        // answered.
        QCOMPARE(rememberedSite(), std::string("<absent>"));  // line 1 by default is not written
        QCOMPARE(program.checkMarks(), (Marks{false, true, false, false}));

        MessageBoxWatch watch(QMessageBox::Ok);
        program.lineMenu().explanationAction()->trigger();
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("说明"));
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Question);
        QVERIFY(watch.seen()[0].text.startsWith(QStringLiteral("为了全国各地用户都能正常访问软件")));
        // The explanation ends with the address in use and a marker, which is 0 here because
        // nothing answered.
        QVERIFY2(watch.seen()[0].text.endsWith(QStringLiteral("当前软件访问节点为：") +
                                               QString::fromStdString(corvane::contentBase()) +
                                               QStringLiteral("  标记：0")),
                 qPrintable(watch.seen()[0].text));
    }

    void answerWithKelvimarInCapitalsCounts()
    {
        // An upper-case name in the reply still counts as an answer.
        auto line1 = answeringLine("KELVIMAR");
        setLines(line1->baseUrl(), "", "");
        StartedProgram program(m_home->settings());
        QVERIFY(program.waitForProbe());
        QCOMPARE(rememberedSite(), line1->baseUrl());
        QCOMPARE(program.checkMarks(), (Marks{false, true, false, false}));

        MessageBoxWatch watch(QMessageBox::Ok);
        program.lineMenu().explanationAction()->trigger();
        // The marker for this accepted reply is 8, against 0 when no line answered.
        QVERIFY(!watch.seen().empty() && watch.seen()[0].text.endsWith(QStringLiteral("  标记：8")));
    }

    void userChoiceIsCheckedAtOnceAndProbedFirstAtTheNextStart()
    {
        auto line1 = answeringLine();
        auto line3 = answeringLine();
        setLines(line1->baseUrl(), "", line3->baseUrl());
        {
            // The inner scope destroys the first program before the second one starts.
            StartedProgram program(m_home->settings());
            QVERIFY(program.waitForProbe());
            QCOMPARE(program.checkMarks(), (Marks{false, true, false, false}));

            MessageBoxWatch watch(QMessageBox::Ok);
            // Picking line three saves it and checks it at once, but the running program keeps
            // line one until the next start.
            program.lineMenu().action(LineMenuItem::Line3)->trigger();
            QCOMPARE(watch.seen().size(), std::size_t(1));
            QCOMPARE(watch.seen()[0].title, QStringLiteral("提示"));
            QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
            QCOMPARE(watch.seen()[0].text, QStringLiteral("设置已经更改，如果需要立即生效，请重新打开软件！"));
            QCOMPARE(program.checkMarks(), (Marks{false, false, false, true}));
            QCOMPARE(rememberedSite(), line3->baseUrl());
            QCOMPARE(corvane::contentBase(), line1->baseUrl());  // the line in use stays for this run
        }
        // Line one's count is taken here so the next start can be shown not to contact it.
        const int line1Requests = line1->requests();
        // Reopening reads the saved choice back from disk, as a real restart would.
        StartedProgram next(m_home->reopenSettings());  // a new start reads the saved choice
        QVERIFY(next.waitForProbe());
        QCOMPARE(line3->requests(), 1);
        QCOMPARE(line1->requests(), line1Requests);
        QCOMPARE(corvane::contentBase(), line3->baseUrl());
        QCOMPARE(next.checkMarks(), (Marks{false, false, false, true}));
    }

    // An empty line never answers: it was accepted with a check mark and saved an empty address.
    void aLineWithoutAddressCannotBeChosen()
    {
        auto line1 = answeringLine();
        auto line3 = answeringLine();
        setLines(line1->baseUrl(), "", line3->baseUrl());
        StartedProgram program(m_home->settings());
        QVERIFY(program.waitForProbe());
        // Line two has no address, so its item is disabled and its caption carries the unset
        // suffix.
        QAction* line2 = program.lineMenu().action(LineMenuItem::Line2);
        QVERIFY(!line2->isEnabled());
        QCOMPARE(line2->text(), QStringLiteral("线路二（未设置）"));
        QVERIFY(program.lineMenu().action(LineMenuItem::Line3)->isEnabled());
        QCOMPARE(program.lineMenu().action(LineMenuItem::Line3)->text(), QStringLiteral("线路三"));

        MessageBoxWatch watch(QMessageBox::Ok);
        // Triggering a disabled QAction emits nothing, so no box may appear and the choice stays
        // on line one.
        line2->trigger();
        // Gives a box that might be raised late time to show up before the check.
        QTest::qWait(50);
        QVERIFY(watch.seen().empty());
        QCOMPARE(program.checkMarks(), (Marks{false, true, false, false}));
        QCOMPARE(rememberedSite(), line1->baseUrl());
    }

    void automaticChoiceForgetsTheRememberedLine()
    {
        auto line1 = answeringLine();
        setLines(line1->baseUrl(), "", "");
        StartedProgram program(m_home->settings());
        QVERIFY(program.waitForProbe());
        QCOMPARE(rememberedSite(), line1->baseUrl());

        MessageBoxWatch watch(QMessageBox::Ok);
        // Choosing automatic selection shows one box, moves the check mark to the first entry and
        // removes the saved site.
        program.lineMenu().action(LineMenuItem::Automatic)->trigger();
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(program.checkMarks(), (Marks{true, false, false, false}));
        QCOMPARE(rememberedSite(), std::string("<absent>"));
    }
};

// Runs initMain, creates the application and then runs every private slot; the moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(LineMenuWindowTest)
#include "LineMenuWindowTest.moc"
