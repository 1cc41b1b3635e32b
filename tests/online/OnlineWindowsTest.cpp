/*
 * Drives the online GUI windows against a local page server. Each test opens a page, dictionary or
 * documents window through its factory function and registers it with keep. It then presses
 * toolbar buttons by caption and waits on the web view's load signal, title or URL, since every
 * navigation is asynchronous. initTestCase points the content base at the LocalPageServer before
 * any window opens; one test switches it to a real ContentService and sets it back at its end.
 * cleanup closes every kept window after each test and waits until every QPointer has gone null,
 * so no window outlives its test.
 */
#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "content/ContentService.h"
#include "gui/ApplicationSetup.h"
#include "online/ContentBase.h"
#include "online/PageAddresses.h"
#include "online/gui/AlmanacPages.h"
#include "online/gui/DictionaryWindow.h"
#include "online/gui/DocumentsWindow.h"
#include "online/gui/PageWindow.h"
#include "platform/GbkConversion.h"
#include "support/GuiTest.h"
#include "support/LocalPageServer.h"

using namespace corvane;
using corvane::testing::LocalPageServer;

namespace {

// The window factories are given GBK bytes for titles and characters, while the windows' captions
// are compared as QString, so literals pass through this converter on the way in.
std::string gbk(const char* utf8) { return utf8ToGbk(utf8); }

QStringList toolbarCaptions(QMainWindow* window)
{
    QStringList captions;
    // Uses the first toolbar findChild returns; the list keeps the actions' order, so comparing it
    // with a QStringList also checks the order of the buttons.
    for (QAction* action : window->findChild<QToolBar*>()->actions()) captions << action->text();
    return captions;
}

void trigger(QMainWindow* window, const QString& caption)
{
    // The first action whose text matches is triggered; returning the void call ends the search.
    // With no match, qFatal aborts the whole run rather than failing one test.
    for (QAction* action : window->findChild<QToolBar*>()->actions())
        if (action->text() == caption) return action->trigger();
    qFatal("no toolbar button %s", qPrintable(caption));
}

bool waitForLoad(QWebEngineView* view)
{
    // The spy sees only loadFinished emitted after it exists. The result is true only when a load
    // finished within 20 s and its first signal argument reported success.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    return loaded.wait(20000) && loaded.first().first().toBool();
}

// Answers the next input dialog with `text` once it shows.
void answerNextInputDialog(const QString& text)
{
    // The timer has no parent and deletes itself with deleteLater once it has found the dialog.
    // Polling every 10 ms is needed because the caller goes on to trigger a button whose dialog
    // blocks in exec, and only that dialog's event loop runs the timer.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // Other modal widgets are passed over: the timer keeps firing until an input dialog is the
        // active modal widget.
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        dialog->setTextValue(text);
        dialog->accept();
    });
    timer->start();
}

}  // namespace

class OnlineWindowsTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the QApplication, so the environment is prepared
    // before the application object exists.
    static void initMain() { prepareApplicationEnvironment(); }

private:
    // Owned for the whole test case; its base() is the prefix of every address the tests expect.
    std::unique_ptr<LocalPageServer> m_server;
    // QPointer turns null when its window is destroyed, which lets cleanup tell which windows are
    // really gone.
    QList<QPointer<QWidget>> m_windows;

    template <typename T>
    T* keep(T* window)
    {
        // Returns the same pointer, so a factory call can be wrapped inline while the window is
        // recorded for cleanup.
        m_windows << QPointer<QWidget>(window);
        return window;
    }
    // The server base is prefixed as it stands, so rest is passed without a leading slash
    // throughout the tests.
    QString address(const std::string& rest) const { return QString::fromStdString(m_server->base() + rest); }

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        m_server = std::make_unique<LocalPageServer>();
        // Set before any test opens a window, because the window factories build their addresses
        // from the content base.
        setContentBase(m_server->base());
    }

    void cleanup()
    {
        for (const QPointer<QWidget>& window : m_windows)
            if (window) window->close();
        // QTRY_VERIFY processes events while it polls, so deferred deletions of the closed windows
        // can complete before the list is cleared.
        QTRY_VERIFY(std::all_of(m_windows.begin(), m_windows.end(), [](const auto& w) { return w.isNull(); }));
        m_windows.clear();
    }

    // The local server's pages carry their own path as title, so each title check identifies which
    // page the view shows.
    void pageWindowShowsTheRequestAndGoesHomeAgain()
    {
        PageWindow* window = keep(openPage(gbk("企业名称预先核准申请书"), m_server->base() + "P20111229/page_gs/doc1.htm"));
        QCOMPARE(window->windowTitle(), QStringLiteral("企业名称预先核准申请书"));
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QCOMPARE(toolbarCaptions(window), QStringList({"返回首页", "后退", "前进", "打印本页", "关闭"}));
        QVERIFY(window->statusBar());
        QVERIFY(waitForLoad(window->view()));
        QCOMPARE(window->view()->title(), QStringLiteral("/P20111229/page_gs/doc1.htm"));

        // Clicking the page's 'next' element adds a second history entry, giving Back something to
        // return to.
        window->view()->page()->runJavaScript(QStringLiteral("document.getElementById('next').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/elsewhere.html"), 20000);
        // Home loads the requested address as a new entry: history becomes doc1, elsewhere, doc1,
        // so the following Back lands on elsewhere rather than further back.
        trigger(window, QStringLiteral("返回首页"));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/P20111229/page_gs/doc1.htm"), 20000);
        trigger(window, QStringLiteral("后退"));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/elsewhere.html"), 20000);

        // An empty title keeps the default caption.
        QCOMPARE(keep(openPage("", m_server->base()))->windowTitle(), QStringLiteral("历史上的今天"));
    }

    void printingOpensThePrintDialogOfThePage()
    {
        PageWindow* window = keep(openPage(gbk("三十六计"), m_server->base() + "P20111229/page_gs/sslj.htm"));
        QVERIFY(waitForLoad(window->view()));
        bool dialogSeen = false;
        // Fires inside the print dialog's modal loop, records whether a QPrintDialog is active and
        // rejects it so trigger can return.
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            dialogSeen = dialog != nullptr;
            if (dialog) dialog->reject();
        });
        trigger(window, QStringLiteral("打印本页"));
        QVERIFY(dialogSeen);
        trigger(window, QStringLiteral("关闭"));
        // cleanup emptied the list before this test, so the first entry is this test's window;
        // closing it must destroy it.
        QTRY_VERIFY(m_windows.first().isNull());
    }

    void almanacPagesCarryTheirTitlesAndAddresses()
    {
        // The key is month, then 月, then day, then 日, with no zero padding, as the two cases show.
        QCOMPARE(historyOfTodayKey(9, 5), gbk("9月5日"));
        QCOMPARE(historyOfTodayKey(12, 12), gbk("12月12日"));
        // The key travels as percent-encoded GBK.
        QCOMPARE(historyOfTodayAddress(9, 5), m_server->base() + "today/index.asp?key=9%D4%C25%C8%D5");

        // The title is the fixed caption followed by the key built from the month and day of the
        // date passed in.
        PageWindow* history = keep(openHistoryOfToday(nullptr, QDate(2026, 9, 5)));
        QCOMPARE(history->windowTitle(), QStringLiteral("历史上的今天9月5日"));
        QVERIFY(waitForLoad(history->view()));
        bool keySeen = false;
        // Every request the server recorded is scanned; the last one for the almanac path with a
        // key decides keySeen, and its query value is compared as raw GBK bytes.
        for (const auto& request : m_server->requests())
            if (request.path == "/today/index.asp" && request.query.count("key"))
                keySeen = request.query.at("key") == gbk("9月5日");
        QVERIFY(keySeen);
        QCOMPARE(keep(openHistoryOfToday(nullptr, QDate(2026, 12, 12)))->windowTitle(),
                 QStringLiteral("历史上的今天12月12日"));

        PageWindow* days = keep(openAuspiciousDays());
        QCOMPARE(days->windowTitle(), QStringLiteral("黄道吉日"));
        QCOMPARE(days->requestedUrl().toString(), address("P20111229/j2011.htm"));
        PageWindow* calendar = keep(openPerpetualCalendar());
        QCOMPARE(calendar->windowTitle(), QStringLiteral("万年历"));
        QCOMPARE(calendar->requestedUrl().toString(), address("wnl2/index.html"));
        // The opening-days window has the year of the given date in its title but requests the
        // same address as the auspicious-days window.
        PageWindow* opening = keep(openOpeningDays(nullptr, QDate(2026, 3, 1)));
        QCOMPARE(opening->windowTitle(), QStringLiteral("2026年新公司开张,选个吉日,图个好兆头!"));
        QCOMPARE(opening->requestedUrl(), days->requestedUrl());
    }

    void dictionaryOpensOnTheRequestedCharacter()
    {
        // An empty character opens the dictionary on its pinyin index page.
        DictionaryWindow* window = keep(openDictionaryWindow(std::string()));
        QCOMPARE(window->windowTitle(), QStringLiteral("新华字典(收录20998个汉字,已包含全部常用字)"));
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QCOMPARE(toolbarCaptions(window),
                 QStringList({"按拼音查字", "按部首查字", "汉字检索", "后退", "前进", "打印", "关闭"}));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->url().toString(), address("P20111229/html2/"), 20000);

        // A second call returns the existing window and moves it to the character's page instead
        // of opening another one.
        QCOMPARE(openDictionaryWindow(gbk("王")), window);  // one dictionary window
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->url().toString(), address("P20111229/html3/13280.html"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/P20111229/html3/13280.html"), 20000);
        // The radical button leads to a different index directory than the pinyin one.
        trigger(window, QStringLiteral("按部首查字"));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->url().toString(), address("P20111229/html/"), 20000);
    }

    // The program's own content service, in a real web view: the rendered text of
    // the dictionary page of 王 and of a calendar month.
    void theContentServicesPagesRenderInTheWebViews()
    {
        ContentService service;
        QVERIFY(service.start());
        setContentBase(service.baseUrl());
        // toPlainText answers through a callback; qWaitFor spins the event loop for up to 20 s and
        // an empty string is returned when no answer came.
        auto renderedText = [](QWebEngineView* view) {
            QString text;
            bool done = false;
            view->page()->toPlainText([&](const QString& plain) {
                text = plain;
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done; }, 20000)) return QString();
            return text;
        };

        DictionaryWindow* dictionary = keep(openDictionaryWindow(gbk("王")));
        QTRY_VERIFY_WITH_TIMEOUT(dictionary->view()->url().toString().endsWith("P20111229/html3/13280.html"), 20000);
        // The page's text can arrive after its URL changes, so the check is retried until the
        // pinyin appears.
        QTRY_VERIFY_WITH_TIMEOUT(renderedText(dictionary->view()).contains(QStringLiteral("wáng")), 20000);
        const QString dictionaryText = renderedText(dictionary->view());
        QVERIFY2(dictionaryText.contains(QStringLiteral("王")) && dictionaryText.contains(QStringLiteral("土")),
                 qPrintable(dictionaryText.left(400)));

        PageWindow* calendar = keep(openPage(gbk("万年历"), service.baseUrl() + "wnl2/index.html?y=2026&m=9"));
        QVERIFY(waitForLoad(calendar->view()));
        const QString calendarText = renderedText(calendar->view());
        QVERIFY2(calendarText.contains(QStringLiteral("2026")) && calendarText.contains(QStringLiteral("白露")),
                 qPrintable(calendarText.left(400)));

        // Later tests expect addresses on the local page server, so the content base is set back
        // to it.
        setContentBase(m_server->base());
    }

    void characterSearchLooksUpTheWholeAnswer()
    {
        DictionaryWindow* window = keep(openDictionaryWindow(std::string()));
        QVERIFY(waitForLoad(window->view()));

        // Queued before the trigger, because the input dialog's exec blocks the trigger call until
        // the timer answers it.
        answerNextInputDialog(QStringLiteral("王"));
        trigger(window, QStringLiteral("汉字检索"));
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->url().toString(), address("P20111229/html3/13280.html"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/P20111229/html3/13280.html"), 20000);

        // Two characters, a trailing space and a character outside the BMP are each rejected: a
        // message box is shown and the view stays on the last page found.
        for (const QString& answer : {QStringLiteral("王明"), QStringLiteral("王 "), QStringLiteral("😀")}) {
            QString seen;
            testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) { seen = box.text(); });
            answerNextInputDialog(answer);
            trigger(window, QStringLiteral("汉字检索"));
            QCOMPARE(seen, QStringLiteral("对不起,未找到此字"));
            QCOMPARE(window->view()->url().toString(), address("P20111229/html3/13280.html"));
        }
    }

    void characterWithoutAPageKeepsTheNotFoundCaption()
    {
        // A character without a page gives a not-found caption that includes the character, and
        // the view is never loaded.
        DictionaryWindow* window = keep(openDictionaryWindow(gbk("①")));
        const QString notFound = QStringLiteral("对不起,未找到此字 -- ①");
        QCOMPARE(window->windowTitle(), notFound);
        QVERIFY(window->view()->url().isEmpty());
        QSignalSpy loaded(window->view(), &QWebEngineView::loadFinished);
        trigger(window, QStringLiteral("按拼音查字"));
        // The spy is created before the trigger, so a load that ends quickly is still counted; the
        // caption must survive that load.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 20000);
        QCOMPARE(window->view()->url().toString(), address("P20111229/html2/"));
        QCOMPARE(window->windowTitle(), notFound);
    }

    void documentsWindowShowsBannerAndList()
    {
        DocumentsWindow* window = keep(openDocumentsWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("公司常用文档下载"));
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        // The banner is found by its object name and must hold a pixmap at the window's origin.
        auto* banner = window->findChild<QLabel*>(QStringLiteral("banner"));
        QVERIFY(banner && !banner->pixmap().isNull());
        QCOMPARE(banner->pos(), QPoint(0, 0));
        QVERIFY(window->statusBar());
        QTRY_COMPARE_WITH_TIMEOUT(window->view()->title(), QStringLiteral("/P20111229/doc/list.asp"), 20000);
        QCOMPARE(window->view()->url().toString(), address("P20111229/doc/list.asp"));
        // The web view sits below the banner, not underneath it.
        QVERIFY(window->view()->geometry().top() >= banner->geometry().bottom());
        // Like the dictionary, only one documents window exists; a second call returns it.
        QCOMPARE(openDocumentsWindow(), window);
    }
};

QTEST_MAIN(OnlineWindowsTest)
#include "OnlineWindowsTest.moc"
