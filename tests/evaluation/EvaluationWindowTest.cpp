#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "evaluation/gui/EvaluationRun.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"
#include "online/ContentBase.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "support/GuiTest.h"
#include "support/LocalPageServer.h"

using namespace corvane;
using corvane::testing::LocalPageServer;
using corvane::testing::TemporaryHome;

namespace {

std::string gbk(const char* utf8) { return utf8ToGbk(utf8); }

template <typename T>
T* child(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
}

QStringList tabTitles(QWidget* window)
{
    QStringList titles;
    auto* tabs = child<QTabBar>(window, "characterTabs");
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    return titles;
}

}  // namespace

class EvaluationWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<LocalPageServer> m_server;
    QPointer<EvaluationWindow> m_window;

    // Opens the window as an opener does and waits for the report when a run starts.
    EvaluationWindow* open(const char* prefix, const char* body, const char* suffix)
    {
        m_window = openEvaluationWindow(gbk(prefix), gbk(body), gbk(suffix), programDirectory());
        if (m_window->isEvaluating()) {
            QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
            [&] { QVERIFY(shown.wait(20000)); }();
        }
        return m_window;
    }

    std::string programDirectory() const { return m_home->settings().programDataDirectory(); }
    std::string reportFile() const { return testing::readWholeFile(m_home->dataDirectory() / "Corvane" / "temp.htm"); }

    void clickEvaluate(EvaluationWindow* window)
    {
        QTest::mouseClick(child<QPushButton>(window, "evaluateButton"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        m_home = std::make_unique<TemporaryHome>();
        m_server = std::make_unique<LocalPageServer>();
        setContentBase(m_server->base());
    }

    void cleanup()
    {
        if (m_window) {
            m_window->close();
            QTRY_VERIFY(m_window.isNull());
        }
    }

    void resultRowNameIsRatedAtOnceWithOneTabPerCharacter()
    {
        m_window = openEvaluationWindow(gbk("上海"), gbk("明星"), gbk("科技有限公司"), programDirectory());
        QVERIFY(m_window->isMaximized() || m_window->windowState() & Qt::WindowMaximized);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("正在测算 上海明星科技有限公司 ,请稍等..."));
        QVERIFY(!child<QPushButton>(m_window, "evaluateButton")->isEnabled());
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        QVERIFY(shown.wait(20000));

        QCOMPARE(m_window->windowTitle(), QStringLiteral("公司名称测算"));
        QVERIFY(child<QPushButton>(m_window, "evaluateButton")->isEnabled());
        QCOMPARE(tabTitles(m_window), QStringList({QStringLiteral("公司名称测算"), "上", "海", "明", "星", "科", "技",
                                                   "有", "限", "公", "司"}));
        const std::string page = reportFile();
        QVERIFY(page.find(gbk("主体名称：")) != std::string::npos);
        QVERIFY(page.find(gbk("整体名称：")) != std::string::npos);
        QVERIFY(page.find(gbk("上海明星科技有限公司")) != std::string::npos);
        QTRY_COMPARE(child<QWebEngineView>(m_window, "reportView")->url(),
                 QUrl::fromLocalFile(QString::fromStdString((m_home->dataDirectory() / "Corvane" / "temp.htm").string())));
    }

    void bareNameAndSpacesAreCleanedBeforeTheRating_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("cleanedBody");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<bool>("wholeTable");
        QTest::newRow("bare name") << true << QStringLiteral("明星") << QStringLiteral("明星")
                                   << QStringList({"明", "星"}) << false;
        QTest::newRow("space in the body") << false << QStringLiteral("明 星") << QStringLiteral("明星")
                                           << QStringList({"上", "海", "明", "星", "科", "技", "有", "限", "公", "司"})
                                           << true;
        QTest::newRow("only removable characters") << true << QStringLiteral("abc 1") << QString() << QStringList()
                                                   << false;
    }

    void bareNameAndSpacesAreCleanedBeforeTheRating()
    {
        QFETCH(bool, bare);
        QFETCH(QString, body);
        QFETCH(QString, cleanedBody);
        QFETCH(QStringList, characters);
        QFETCH(bool, wholeTable);
        m_window = openEvaluationWindow(gbk("上海"), std::string(), gbk("科技有限公司"), programDirectory());
        if (bare) QTest::mouseClick(child<QRadioButton>(m_window, "bareNameOption"), Qt::LeftButton);
        child<QLineEdit>(m_window, "bodyBox")->setText(body);
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        clickEvaluate(m_window);
        QVERIFY(shown.wait(20000));

        QCOMPARE(child<QLineEdit>(m_window, "bodyBox")->text(), cleanedBody);
        QCOMPARE(tabTitles(m_window).mid(1), characters);
        const std::string page = reportFile();
        QCOMPARE(page.find(gbk("整体名称：")) != std::string::npos, wholeTable);
        if (cleanedBody.isEmpty()) QVERIFY(page.empty());
        else QVERIFY(page.find(gbk("评分：")) != std::string::npos);
    }

    // The window stays open between two double clicks on result rows: the second
    // rates the whole name even after a bare-name rating.
    void everyOpeningRatesTheWholeNameAgain()
    {
        open("上海", "", "科技有限公司");
        QTest::mouseClick(child<QRadioButton>(m_window, "bareNameOption"), Qt::LeftButton);
        child<QLineEdit>(m_window, "bodyBox")->setText(QStringLiteral("明星"));
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        clickEvaluate(m_window);
        QVERIFY(shown.wait(20000));
        QCOMPARE(tabTitles(m_window).size(), 3);

        QCOMPARE(open("上海", "明星", "科技有限公司"), m_window.data());
        QVERIFY(child<QRadioButton>(m_window, "wholeNameOption")->isChecked());
        for (const char* box : {"prefixBox", "suffixBox"}) QVERIFY(child<QLineEdit>(m_window, box)->isVisible());
        QCOMPARE(child<QLineEdit>(m_window, "bodyBox")->geometry(), QRect(252, 83, 88, 22));
        QCOMPARE(tabTitles(m_window).size(), 11);
        QVERIFY(reportFile().find(gbk("整体名称：")) != std::string::npos);
    }

    void missingInputsAreAskedForAndNothingRuns_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focusBox");
        QTest::newRow("suffix") << false << "上海" << "明星" << "" << "请输入公司后缀" << "suffixBox";
        QTest::newRow("prefix") << false << "" << "明星" << "" << "请输入公司前缀" << "prefixBox";
        QTest::newRow("body") << false << "上海" << "" << "科技有限公司" << "请输入公司主体名称" << "bodyBox";
        QTest::newRow("bare body") << true << "" << "" << "" << "请输入公司主体名称、商标、产品名等内容" << "bodyBox";
    }

    void missingInputsAreAskedForAndNothingRuns()
    {
        QFETCH(bool, bare);
        QFETCH(QString, prefix);
        QFETCH(QString, body);
        QFETCH(QString, suffix);
        QFETCH(QString, message);
        QFETCH(QString, focusBox);
        m_window = openEvaluationWindow(std::string(), std::string(), std::string(), programDirectory());
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        if (bare) QTest::mouseClick(child<QRadioButton>(m_window, "bareNameOption"), Qt::LeftButton);
        child<QLineEdit>(m_window, "prefixBox")->setText(prefix);
        child<QLineEdit>(m_window, "bodyBox")->setText(body);
        child<QLineEdit>(m_window, "suffixBox")->setText(suffix);
        QString seenText, seenTitle;
        testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) {
            seenText = box.text();
            seenTitle = box.windowTitle();
        });
        m_window->evaluateAsAsked();
        QCOMPARE(seenText, message);
        QCOMPARE(seenTitle, QStringLiteral("提示"));
        QVERIFY(!m_window->isEvaluating());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("公司名称测算"));
        QCOMPARE(m_window->focusWidget(), child<QLineEdit>(m_window, focusBox.toLatin1().constData()));
    }

    void aSpaceIsContentForTheChecks()
    {
        m_window = openEvaluationWindow(gbk("上海"), std::string(), std::string(), programDirectory());
        child<QLineEdit>(m_window, "bodyBox")->setText(QStringLiteral("明星"));
        child<QLineEdit>(m_window, "suffixBox")->setText(QStringLiteral(" "));
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        m_window->evaluateAsAsked();  // no message box: the run starts
        QVERIFY(m_window->isEvaluating());
        QVERIFY(shown.wait(20000));
        QCOMPARE(child<QLineEdit>(m_window, "suffixBox")->text(), QString());
    }

    void characterTabsShowTheDictionaryPage()
    {
        open("", "王①", "");
        QCOMPARE(tabTitles(m_window).mid(1), QStringList({"王", "①"}));
        auto* tabs = child<QTabBar>(m_window, "characterTabs");
        auto* dictionary = child<QWebEngineView>(m_window, "dictionaryView");
        QVERIFY(!dictionary->isVisible());

        QSignalSpy loaded(dictionary, &QWebEngineView::loadFinished);
        tabs->setCurrentIndex(1);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("『王』的字典解释"));
        QVERIFY(dictionary->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(dictionary->url().toString(),
                                  QString::fromStdString(m_server->base() + "P20111229/html3/13280.html"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 20000);
        QVERIFY(m_server->saw("/P20111229/html3/13280.html"));
        QCOMPARE(dictionary->title(), QStringLiteral("/P20111229/html3/13280.html"));

        // A character without a dictionary row leads to the dictionary's start page.
        tabs->setCurrentIndex(2);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("『①』的字典解释"));
        QTRY_COMPARE_WITH_TIMEOUT(dictionary->url().toString(),
                                  QString::fromStdString(m_server->base() + "P20111229/html2/"), 20000);

        tabs->setCurrentIndex(0);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("公司名称测算"));
        QVERIFY(!dictionary->isVisible());
    }

    void hintPictureFollowsTheFocusUnderTheWholeNameOptionOnly()
    {
        m_window = openEvaluationWindow(std::string(), std::string(), std::string(), programDirectory());
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto* hint = child<QLabel>(m_window, "hintPicture");
        auto* prefix = child<QLineEdit>(m_window, "prefixBox");
        auto* body = child<QLineEdit>(m_window, "bodyBox");
        QTRY_VERIFY(body->hasFocus());
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->geometry(), QRect(252, 128, 210, 100));
        QVERIFY(!hint->pixmap().isNull());
        prefix->setFocus();
        QTRY_COMPARE(hint->pos(), QPoint(156, 128));
        QVERIFY(hint->isVisible());
        QTest::mouseClick(hint, Qt::LeftButton);
        QVERIFY(!hint->isVisible());

        QTest::mouseClick(child<QRadioButton>(m_window, "bareNameOption"), Qt::LeftButton);
        QVERIFY(!prefix->isVisible());
        QVERIFY(!child<QLineEdit>(m_window, "suffixBox")->isVisible());
        QCOMPARE(QRect(body->x(), body->y(), body->width(), 0), QRect(156, 83, 350, 0));
        body->setFocus();
        QTRY_VERIFY(body->hasFocus());
        QVERIFY(!hint->isVisible());

        QTest::mouseClick(child<QRadioButton>(m_window, "wholeNameOption"), Qt::LeftButton);
        QVERIFY(prefix->isVisible());
        QCOMPARE(QRect(body->x(), body->y(), body->width(), 0), QRect(256, 83, 88, 0));
    }

    void longPasteIsRatedOnTheWorker()
    {
        m_window = openEvaluationWindow(gbk("上海"), std::string(), gbk("科技有限公司"), programDirectory());
        QString pasted;
        for (int i = 0; i < 10000; ++i) pasted += i % 2 ? QStringLiteral("星") : QStringLiteral("明");
        child<QLineEdit>(m_window, "bodyBox")->setText(pasted);
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        clickEvaluate(m_window);
        QVERIFY(m_window->isEvaluating());  // the click returned before the report exists
        QVERIFY(shown.wait(60000));
        auto* tabs = child<QTabBar>(m_window, "characterTabs");
        QCOMPARE(tabs->count(), 1 + static_cast<int>(MostCharacterTabs));
        QCOMPARE(tabs->tabText(3), QStringLiteral("明"));
        QCOMPARE(tabs->tabText(4), QStringLiteral("星"));
        QCOMPARE(child<QLineEdit>(m_window, "bodyBox")->text(), pasted);
    }

    // Closed or destroyed mid-run, the window waits for its worker and hears
    // nothing more of the run; the report file keeps what it held.
    void closingDuringARunAbandonsIt_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }

    void closingDuringARunAbandonsIt()
    {
        QFETCH(bool, destroy);
        open("上海", "明星", "科技有限公司");
        const std::string reportBefore = reportFile();
        QString pasted(10000, QChar(0x660E));  // 明
        m_window =
            openEvaluationWindow(gbk("上海"), utf8ToGbk(pasted.toStdString()), gbk("科技有限公司"), programDirectory());
        QVERIFY(m_window->isEvaluating());
        QSignalSpy shown(m_window.data(), &EvaluationWindow::evaluationShown);
        if (destroy) delete m_window.data();  // at once, while the worker rates the name
        else m_window->close();
        QCOMPARE(liveBackgroundJobCount(), 0);
        QTest::qWait(100);  // a queued hand-over, had one been sent, would run now
        QCOMPARE(shown.count(), 0);
        QCOMPARE(reportFile(), reportBefore);

        // The next window works as usual.
        QTRY_VERIFY(!m_window);
        open("上海", "明星", "科技有限公司");
        QCOMPARE(child<QTabBar>(m_window, "characterTabs")->count(), 11);
    }
};

QTEST_MAIN(EvaluationWindowTest)
#include "EvaluationWindowTest.moc"
