#include <QAction>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "content/ContentService.h"
#include "gui/ApplicationSetup.h"
#include "online/ContentBase.h"
#include "online/ContentLines.h"
#include "online/FetchUrl.h"
#include "app/OnlineWindowTest.h"
#include "online/UpdateCheck.h"
#include "platform/GbkConversion.h"
#include "platform/IniFile.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/TestServers.h"

using corvane::testing::MessageBoxWatch;
using corvane::testing::StartedProgram;
using corvane::testing::TestServer;

namespace {

const std::string kDownloadUrl = "http://downloads.example.invalid/corvane-19.7.tar.gz";

// Takes the addresses the program hands to the browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

std::string updaterValue(std::string_view utf8Key)
{
    return corvane::readIniValue(corvane::updaterSettingsFilePath(), corvane::utf8ToGbk("软件升级"),
                                 corvane::utf8ToGbk(utf8Key), "<absent>");
}

}  // namespace

class UpdateWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }
    void init()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        m_browser = std::make_unique<BrowserStandIn>();
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), m_browser.get(), "openUrl");
    }
    void cleanup()
    {
        for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        m_browser.reset();
        m_server.reset();
        m_home.reset();
    }

    void currentVersionSaysNothingAtStartAndReportsUpToDateOnDemand()
    {
        serveVersionFile("19.6", "");
        StartedProgram program(m_home->settings());
        MessageBoxWatch watch(QMessageBox::Ok);
        QVERIFY(program.waitForProbe());
        QTest::qWait(50);
        QVERIFY(watch.seen().empty());
        QVERIFY(program.window().isVisible());

        findUpdateItem(program)->trigger();
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("检测结果"));
        QCOMPARE(watch.seen()[0].text, QStringLiteral("您的版本是最新的!"));
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Information);
        QVERIFY(!std::filesystem::exists(corvane::updaterSettingsFilePath()));
    }

    void newerVersionAnsweredNoRestoresTheWindow()
    {
        serveVersionFile("19.7", "/19.5/");
        StartedProgram program(m_home->settings());
        const Qt::WindowStates before = program.window().windowState();
        MessageBoxWatch watch(QMessageBox::No, &program.window());
        QVERIFY(program.waitForProbe());
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("升级提示"));
        QCOMPARE(watch.seen()[0].text,
                 QStringLiteral("网上最新的版本号为:V19.7\n您正使用的版本号为:V19.6\n\n是否更新?"));
        QVERIFY(watch.seen()[0].mainWindowMinimised);
        QCOMPARE(program.window().windowState(), before);
        QVERIFY(program.window().isVisible());
        QVERIFY(!program.window().controls().endTimer->isActive());
        QVERIFY(!std::filesystem::exists(corvane::updaterSettingsFilePath()));
        QVERIFY(m_browser->opened.isEmpty());
    }

    void newerVersionAnsweredYesHandsOverAndEnds()
    {
        serveVersionFile("19.7", "");
        StartedProgram program(m_home->settings());
        QSignalSpy ended(program.window().controls().endTimer, &QTimer::timeout);
        MessageBoxWatch watch(QMessageBox::Yes, &program.window());
        QVERIFY(program.waitForProbe());
        QCOMPARE(watch.seen().size(), std::size_t(1));
        verifyHandedOver(program, ended);
    }

    void forcedVersionHandsOverWithoutAsking()
    {
        serveVersionFile("19.7", "/19.5/19.6/");
        StartedProgram program(m_home->settings());
        QSignalSpy ended(program.window().controls().endTimer, &QTimer::timeout);
        MessageBoxWatch watch(QMessageBox::No, &program.window());
        QVERIFY(program.waitForProbe());
        QVERIFY(watch.seen().empty());
        verifyHandedOver(program, ended);
    }

    void forcedButNotNewerAndOlderDecimalVersionsSayNothing_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("forced");
        QTest::newRow("forced, same version") << "19.6" << "/19.5/19.6/";
        QTest::newRow("19.10 reads 19.1") << "19.10" << "";
        QTest::newRow("19.60 equals 19.6") << "19.60" << "/19.6/";
    }
    void forcedButNotNewerAndOlderDecimalVersionsSayNothing()
    {
        QFETCH(QString, latest);
        QFETCH(QString, forced);
        serveVersionFile(latest.toStdString(), forced.toStdString());
        StartedProgram program(m_home->settings());
        MessageBoxWatch watch(QMessageBox::No, &program.window());
        QVERIFY(program.waitForProbe());
        QTest::qWait(50);
        QVERIFY(watch.seen().empty());
        QVERIFY(!program.window().controls().endTimer->isActive());
    }

    void aCheckWithoutVersionFileSaysTheServerCouldNotBeReached_data()
    {
        QTest::addColumn<bool>("lineAnswers");
        QTest::newRow("no line answers") << false;
        QTest::newRow("the line answers without a version") << true;
    }
    void aCheckWithoutVersionFileSaysTheServerCouldNotBeReached()
    {
        QFETCH(bool, lineAnswers);
        std::string line1 = corvane::testing::deadBaseUrl();
        if (lineAnswers) {
            m_server = std::make_unique<TestServer>();
            m_server->answerAll(corvane::utf8ToGbk("本软件的网站正在维护"));
            m_server->start();
            line1 = m_server->baseUrl();
        }
        m_home->settings().write(corvane::SiteSection, corvane::kContentLineKeys[0], line1);
        StartedProgram program(m_home->settings());
        MessageBoxWatch watch(QMessageBox::Ok);
        QVERIFY(program.waitForProbe());
        QTest::qWait(50);
        QVERIFY(watch.seen().empty());  // the check of the start stays silent

        findUpdateItem(program)->trigger();
        QCOMPARE(watch.seen().size(), std::size_t(1));
        QCOMPARE(watch.seen()[0].title, QStringLiteral("检测结果"));
        QCOMPARE(watch.seen()[0].text, QStringLiteral("无法连接升级服务器，请稍后再试"));
        QCOMPARE(watch.seen()[0].icon, QMessageBox::Warning);
    }

    void aServerOnThePreferredPortIsNeverLine1AndItsOfferNeverShown()
    {
        // Another process holds the port the program prefers, answers as Corvane
        // does and offers an "update" from itself; an earlier run remembered it.
        TestServer standIn;
        standIn.answerAll(corvane::utf8ToGbk("[Corvane]\r\n最新版本号=99\r\n强制升级的版本号=/19.6/\r\n"));
        standIn.server().set_post_routing_handler(
            [](const httplib::Request&, httplib::Response& response) { response.set_header("Server", "Corvane/19.6"); });
        standIn.start();
        m_home->settings().write(corvane::SiteSection, corvane::settingKeys::SiteAddress, standIn.baseUrl());
        corvane::stopLocalContentService();  // this process starts its service afresh, preferring that port

        corvane::MainWindowPartsOptions options;
        options.contentServicePort = standIn.port();
        StartedProgram program(m_home->settings(), options);
        MessageBoxWatch watch(QMessageBox::Yes, &program.window());
        QVERIFY(program.waitForProbe());
        QTest::qWait(50);
        QVERIFY(watch.seen().empty());
        QVERIFY(program.window().isVisible());
        QVERIFY(!program.window().controls().endTimer->isActive());
        QVERIFY(m_browser->opened.isEmpty());
        QCOMPARE(standIn.requests(), 0);

        const std::string line1 = corvane::contentBase();
        QVERIFY(line1 != standIn.baseUrl());
        QCOMPARE(program.probe()->decision()->contentBase, line1);
        QCOMPARE(program.probe()->decision()->lineNumber, 1);
        QVERIFY(corvane::fetchUrl(corvane::versionFileUrl(line1)).find(corvane::utf8ToGbk("最新版本号=19.6")) !=
                std::string::npos);
        corvane::stopLocalContentService();
    }

private:
    // Line 1 answers the version file with these values.
    void serveVersionFile(const std::string& latest, const std::string& forced)
    {
        m_server = std::make_unique<TestServer>();
        m_server->answerAll(corvane::utf8ToGbk("[Corvane]\r\n最新版本号=" + latest + "\r\n最新版下载地址=" + kDownloadUrl +
                                               "\r\n强制升级的版本号=" + forced + "\r\n"));
        m_server->start();
        m_home->settings().write(corvane::SiteSection, corvane::kContentLineKeys[0], m_server->baseUrl());
    }

    static QAction* findUpdateItem(StartedProgram& program)
    {
        return program.window().findChild<QAction*>(QStringLiteral("updateMenuItem"));
    }

    void verifyHandedOver(StartedProgram& program, QSignalSpy& ended)
    {
        QCOMPARE(updaterValue("窗口标题"), std::string("Corvane"));
        QVERIFY(updaterValue("文件保存").ends_with("/"));
        QCOMPARE(updaterValue("远程文件"), kDownloadUrl);
        QCOMPARE(m_browser->opened, QList<QUrl>{QUrl(QString::fromStdString(kDownloadUrl))});
        QVERIFY(!program.window().isVisible());
        QVERIFY(program.window().controls().endTimer->isActive());
        QCOMPARE(program.window().controls().endTimer->interval(), 1000);
        QVERIFY(ended.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
    }

    std::unique_ptr<corvane::testing::TemporaryHome> m_home;
    std::unique_ptr<BrowserStandIn> m_browser;
    std::unique_ptr<TestServer> m_server;
};

QTEST_MAIN(UpdateWindowTest)
#include "UpdateWindowTest.moc"
