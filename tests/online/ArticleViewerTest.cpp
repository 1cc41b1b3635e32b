/*
 * Drives the article viewer window through QtTest against a local content service. Each test opens
 * the viewer, waits for its listFilled signal, then checks the list rows, the selection, the page
 * URL and the row remembered in the test home's settings. Closing is followed until the window is
 * destroyed, and cleanup closes any window a failed check left open.
 */
#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"
#include "online/ContentBase.h"
#include "online/gui/ArticleViewer.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"

using namespace corvane;

namespace {

// The settings key is held as GBK, so it is converted once here for every read, write and remove
// below.
const std::string kRowKey = utf8ToGbk("取名知识");

}  // namespace

// The viewer over the program's articles, served by the content service on an
// ephemeral port, with the remembered row in a settings file of the test's own.
class ArticleViewerTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private:
    std::unique_ptr<testing::TemporaryHome> m_home;
    ContentService m_service;

    // Opens the viewer and waits until its list is filled.
    ArticleViewer* openFilledViewer()
    {
        ArticleViewer* viewer = openArticleViewer(m_home->settings());
        // The spy is attached before any event is processed, so the listFilled emission the wait
        // below needs is recorded.
        QSignalSpy filled(viewer, &ArticleViewer::listFilled);
        // The rows arrive from the worker through the event loop: nothing can be picked before.
        [&] { QVERIFY(!viewer->articleList()->isEnabled()); }();
        // QVERIFY returns from its enclosing function and this helper returns a pointer, so a
        // timeout aborts the whole run with qFatal instead.
        if (!filled.wait(10000)) qFatal("the article list was not filled");
        return viewer;
    }

    static void closeViewer(ArticleViewer* viewer)
    {
        // The QPointer becomes null once the viewer is destroyed, so QTRY_VERIFY keeps the event
        // loop running until that has really happened after close.
        QPointer<ArticleViewer> closing(viewer);
        viewer->close();
        QTRY_VERIFY(!closing);
    }

    QString pageUrl(const char* file) const
    {
        // No slash is inserted, so these comparisons only hold when baseUrl() ends with one.
        return QString::fromStdString(m_service.baseUrl()) + QStringLiteral("P20111229/page_Gs/") + QLatin1String(file);
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<testing::TemporaryHome>();
        setUpApplication(*qApp);
        setContentSiteFiles({});
        QVERIFY(m_service.start());
        setContentBase(m_service.baseUrl());
    }

    void cleanupTestCase() { m_home.reset(); }

    void init() { m_home->settings().remove(SettingsSection, kRowKey); }

    // A failed check leaves its viewer open; the next test starts without one.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<ArticleViewer*>(window)) closeViewer(viewer);
    }

    // Closed before its rows arrive, the viewer takes none and has no worker left.
    void closingBeforeTheListIsFilledTakesNoRows()
    {
        ArticleViewer* viewer = openArticleViewer(m_home->settings());
        QVERIFY(viewer->isFilling());
        QSignalSpy filled(viewer, &ArticleViewer::listFilled);
        QPointer<ArticleViewer> closing(viewer);
        viewer->close();
        // Checked right after close returns and before the event loop runs again: no background
        // job may still be alive.
        QCOMPARE(liveBackgroundJobCount(), 0);
        QTRY_VERIFY(!closing);
        QCOMPARE(filled.count(), 0);
        // No row was ever stored, so reading with the fallback "absent" gives that fallback back.
        QCOMPARE(m_home->settings().value(SettingsSection, kRowKey, "absent"), std::string("absent"));
    }

    void firstOpeningShowsTheFirstArticleAndStoresRowZero()
    {
        ArticleViewer* viewer = openFilledViewer();
        QCOMPARE(viewer->windowTitle(), QStringLiteral("取名知识"));
        QVERIFY(viewer->isMaximized());
        QTreeWidget* list = viewer->articleList();
        QVERIFY(list->isEnabled());
        // 351 rows means indices 0 to 350; column 1 holds the page file name that pageUrl turns
        // into the full URL.
        QCOMPARE(list->topLevelItemCount(), 351);
        QCOMPARE(list->topLevelItem(350)->text(0), QStringLiteral("效益受企业名称影响吗"));
        QCOMPARE(list->topLevelItem(350)->text(1), QStringLiteral("C20107ED356.htm"));

        QCOMPARE(list->selectedItems().size(), 1);
        QTreeWidgetItem* current = list->selectedItems().front();
        QCOMPARE(list->indexOfTopLevelItem(current), 0);
        QCOMPARE(current->text(0), QStringLiteral("重要取名知识(必看)"));
        // With nothing stored, row 0 is selected and written back as the string "0".
        QCOMPARE(m_home->settings().value(SettingsSection, kRowKey, "absent"), std::string("0"));
        QCOMPARE(viewer->pageView()->url().toString(), pageUrl("xuzhi.htm"));
        // The URL is set at once, but the page loads asynchronously, so its title is polled for up
        // to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(viewer->pageView()->title(), QStringLiteral("重要取名知识(必看)"), 20000);
        closeViewer(viewer);
    }

    void theRowReadLastIsSelectedAndInViewAtTheNextOpening()
    {
        ArticleViewer* viewer = openFilledViewer();
        QTreeWidget* list = viewer->articleList();
        list->setCurrentItem(list->topLevelItem(120));
        // Changing the current item stores its row immediately, while the viewer is still open.
        QCOMPARE(m_home->settings().value(SettingsSection, kRowKey, ""), std::string("120"));
        list->setCurrentItem(list->topLevelItem(350));
        QCOMPARE(m_home->settings().value(SettingsSection, kRowKey, ""), std::string("350"));
        QCOMPARE(viewer->pageView()->url().toString(), pageUrl("C20107ED356.htm"));
        closeViewer(viewer);

        viewer = openFilledViewer();
        list = viewer->articleList();
        QCOMPARE(list->selectedItems().size(), 1);
        QTreeWidgetItem* current = list->selectedItems().front();
        QCOMPARE(list->indexOfTopLevelItem(current), 350);
        const QRect row = list->visualItemRect(current);
        // The restored row must also be scrolled into view: its rectangle lies within the
        // viewport's height.
        QVERIFY(row.top() >= 0 && row.bottom() < list->viewport()->height());
        QCOMPARE(viewer->pageView()->url().toString(), pageUrl("C20107ED356.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(viewer->pageView()->title(), QStringLiteral("效益受企业名称影响吗"), 20000);
        closeViewer(viewer);
    }

    // A remembered row the list does not have selects nothing and is kept.
    void aStoredRowOutsideTheListSelectsNothing()
    {
        // One past the last row, a value too large for int, and a negative one.
        for (const char* stored : {"351", "99999999999", "-1"}) {
            m_home->settings().write(SettingsSection, kRowKey, stored);
            ArticleViewer* viewer = openFilledViewer();
            QVERIFY2(viewer->articleList()->selectedItems().isEmpty(), stored);
            QVERIFY2(viewer->pageView()->url().isEmpty(), stored);
            QCOMPARE(m_home->settings().value(SettingsSection, kRowKey, ""), std::string(stored));
            closeViewer(viewer);
        }
    }
};

QTEST_MAIN(ArticleViewerTest)
#include "ArticleViewerTest.moc"
