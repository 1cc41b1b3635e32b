/*
 * Drives the name viewer and the favourites window through Qt Test, against a fresh temporary home
 * for each test function. The viewer gets its result bodies and favourites list through
 * NameViewerSources callbacks. It builds each page in a background job and shows it in a
 * QWebEngineView, where tests send real mouse clicks to links they locate with page scripts. init
 * sends file URLs to an OpenedFiles handler, so exported files are recorded instead of opened on
 * the desktop, and cleanup removes that handler. Message boxes are answered in advance with
 * answerNextMessageBox. Every wait relies on signal spies or QTRY macros with long timeouts,
 * because page building and loading do not finish within the call that starts them.
 */
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QWebEngineView>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "gui/ApplicationSetup.h"
#include "gui/BackgroundJob.h"
#include "gui/QtText.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "support/GuiTest.h"
#include "tools/FavouritesList.h"
#include "tools/gui/FavouritesWindow.h"
#include "tools/gui/NameListView.h"
#include "tools/gui/NameViewerWindow.h"

using namespace corvane;
using corvane::testing::readWholeFile;
using corvane::testing::writeWholeFile;

// Takes the files the program hands to the desktop instead of an editor.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Every file URL handed to the desktop while the handler is set, in order.
    QList<QUrl> urls;
public slots:
    // setUrlHandler names this method as the string "open", so it must stay a slot with this name
    // and signature for the handler to reach it.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// Converts Qt text to the GBK bytes that the favourites file and the page functions use.
std::string gbk(const QString& text) { return toGbk(text); }

// `count` different two-character bodies, each followed by CR LF, as the result list keeps them.
std::string resultBodies(int count)
{
    // Pairs of two different characters from these 12 give at most 132 bodies, in order 美达, 美威, 美金
    // and on.
    const QString characters = QStringLiteral("美达威金誉嘉信康思晟华宏");
    std::string text;
    // Both loops stop as soon as count reaches zero.
    for (int first = 0; first < characters.size() && count > 0; ++first)
        for (int second = 0; second < characters.size() && count > 0; ++second)
            if (first != second) {
                text += gbk(QString(characters[first]) + characters[second]) + "\r\n";
                --count;
            }
    return text;
}

// Runs a script in the view's page and waits for its value.
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // The callback holds its own copy of the shared_ptr, so a result that arrives after the wait
    // gives up writes to live storage and not to this frame.
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
    // On timeout this returns an invalid QVariant. toInt then gives 0, so shownRows gives -2, and
    // toList gives an empty list.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, 20000)) return {};
    return **result;
}

// If the script gives no answer in time, this returns -2, which fails any row-count comparison.
int shownRows(QWebEngineView* view)
{
    // The header row and the rule row come first.
    return evaluate(view, QStringLiteral("document.querySelectorAll('#table1 tr').length")).toInt() - 2;
}

// A real mouse click on the index-th element matching `selector`, where the page shows it.
void clickElement(QWebEngineView* view, const QString& selector, int index)
{
    // The script returns the centre of the element's bounding rectangle in viewport coordinates,
    // which is where the click is aimed.
    const QVariantList centre =
        evaluate(view, QStringLiteral("(function(){var r=document.querySelectorAll('%1')[%2].getBoundingClientRect();"
                                      "return [r.left+r.width/2, r.top+r.height/2];})()")
                           .arg(selector)
                           .arg(index))
            .toList();
    // On failure, QVERIFY returns only from this helper and marks the test failed. The caller's
    // later checks still run.
    QVERIFY(centre.size() == 2);
    const QPoint at(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
    // Events go to the focus proxy when there is one, which is where the web view takes its input.
    // Otherwise they go to the view itself.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// Add links (delete links on the favourites page) all start with ok.htm, and dictionary links with
// zidian.htm. The index passed to clickElement counts within one of these sets.
const QString kAddLinks = QStringLiteral("a[href^=\"ok.htm\"]");
const QString kDictionaryLinks = QStringLiteral("a[href^=\"zidian.htm\"]");

}  // namespace

class NameViewerWindowTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application, so the environment is prepared
    // before Qt starts.
    static void initMain() { prepareApplicationEnvironment(); }

private:
    // Recreated in init and destroyed in cleanup, so each test function starts with an empty data
    // directory.
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;
    std::unique_ptr<OpenedFiles> m_opened;
    // Set by each test before it opens a viewer. The sources callback reads it at the moment it is
    // called.
    std::string m_resultBodies;

    // The program's data directory under the temporary home, which is where the viewer writes its
    // pages.
    std::string directory() const { return m_home->settings().programDataDirectory(); }
    // A new object each time, but with the same suffix and prefix, so it always names the same
    // file.
    FavouritesList favourites() const { return FavouritesList(directory(), gbk(QStringLiteral("软件有限公司")), gbk(QStringLiteral("苏州"))); }
    std::string favouritesText() const { return readWholeFile(favourites().path()); }

    NameViewerSources sources()
    {
        NameViewerSources made;
        made.directory = directory();
        // Both callbacks capture this and are called later, so they see the member values as they
        // stand at that time.
        made.resultBodies = [this] { return m_resultBodies; };
        made.favourites = [this] { return favourites(); };
        return made;
    }

    // Opens the viewer and waits until page 1 is built and loaded.
    NameViewerWindow* openViewer()
    {
        NameViewerWindow* window = openNameViewer(sources());
        // The spies are attached after openNameViewer returns. This still works because page 1 is
        // built in the background, as isBuilding shows right after opening, so namePageShown comes
        // later.
        QSignalSpy shown(window, &NameViewerWindow::namePageShown);
        QSignalSpy loaded(window->namesView(), &QWebEngineView::loadFinished);
        // Waits first for the page to be built and then for it to load. On a timeout it only
        // warns, and the test's own checks report the failure.
        if (!shown.wait(20000) || !loaded.wait(30000)) qWarning("page 1 not shown");
        return window;
    }

    // Returns true only if the page is shown, loading finishes, and the first loadFinished reports
    // success.
    static bool turnPage(NameViewerWindow* window, const std::function<void()>& turn)
    {
        QSignalSpy shown(window, &NameViewerWindow::namePageShown);
        QSignalSpy loaded(window->namesView(), &QWebEngineView::loadFinished);
        turn();
        // Argument 0 of loadFinished is its success flag.
        return shown.wait(20000) && loaded.wait(30000) && loaded.takeFirst().at(0).toBool();
    }

    static bool renderFavourites(QWebEngineView* view, const std::function<void()>& render)
    {
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        render();
        // A clicked link that the page takes over may end its own navigation
        // unfinished (false) before the rebuilt page arrives; wait for the page.
        return QTest::qWaitFor(
            [&loaded] {
                // Any successful loadFinished counts, not only the first one, since a failed one
                // may come before it.
                return std::any_of(loaded.begin(), loaded.end(), [](const QList<QVariant>& signal) { return signal.at(0).toBool(); });
            },
            30000);
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase() { setUpApplication(*qApp); }

    void init()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        m_opened = std::make_unique<OpenedFiles>();
        // From here on, file URLs reach m_opened's open slot instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), m_opened.get(), "open");
    }

    void cleanup()
    {
        // Closes every top-level window, then gives close events and deferred deletions a moment
        // to run before the handler and the home are destroyed.
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        QTest::qWait(50);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_opened.reset();
        m_home.reset();
    }

    void pagesOfTwentyFive_data()
    {
        // The number of result bodies, and the number of rows expected on the last page.
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("lastPageRows");
        // 26 results leave one row on page 2, and 50 fill it with 25.
        QTest::newRow("26 results") << 26 << 1;
        QTest::newRow("50 results") << 50 << 25;
    }

    void pagesOfTwentyFive()
    {
        QFETCH(int, results);
        QFETCH(int, lastPageRows);
        m_resultBodies = resultBodies(results);
        NameViewerWindow* window = openViewer();
        QVERIFY(window->isMaximized());
        // Two pages give two entries in the drop-down, and entry 1 reads "2".
        QCOMPARE(window->pageChoice()->count(), 2);
        QCOMPARE(window->pageChoice()->itemText(1), QStringLiteral("2"));
        QCOMPARE(window->windowTitle(), QStringLiteral("查看各名称属性 (当前页 1 / 总页数 2) "));
        // On the first page only "next" is enabled. After turning the page, the two buttons swap.
        QVERIFY(!window->previousButton()->isEnabled());
        QVERIFY(window->nextButton()->isEnabled());
        QCOMPARE(shownRows(window->namesView()), 25);

        QVERIFY(turnPage(window, [window] { window->nextButton()->click(); }));
        QVERIFY(!window->isBuilding());
        QCOMPARE(window->windowTitle(), QStringLiteral("查看各名称属性 (当前页 2 / 总页数 2) "));
        QCOMPARE(window->pageChoice()->currentIndex(), 1);
        QVERIFY(window->previousButton()->isEnabled());
        QVERIFY(!window->nextButton()->isEnabled());
        QCOMPARE(shownRows(window->namesView()), lastPageRows);

        // The favourites page shows its own caption; coming back restores the page's.
        QVERIFY(renderFavourites(window->favouritesPanel()->view(), [window] { window->tabs()->setCurrentIndex(1); }));
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 0)"));
        window->tabs()->setCurrentIndex(0);
        QCOMPARE(window->windowTitle(), QStringLiteral("查看各名称属性 (当前页 2 / 总页数 2) "));

        // A choice in the drop-down turns to that page and hands the focus to "下一页".
        QVERIFY(turnPage(window, [window] { emit window->pageChoice()->activated(0); }));
        QCOMPARE(window->currentPage(), std::size_t(1));
        QCOMPARE(window->focusWidget(), window->nextButton());
        QVERIFY(!window->previousButton()->isEnabled());
    }

    // Closed while its first page builds, the viewer takes no page and has no worker left.
    void closingWhileAPageBuildsShowsNothing()
    {
        m_resultBodies = resultBodies(50);
        NameViewerWindow* window = openNameViewer(sources());
        // Right after opening, page 1 is still being built in the background.
        QVERIFY(window->isBuilding());
        QSignalSpy shown(window, &NameViewerWindow::namePageShown);
        QPointer<NameViewerWindow> closing(window);
        window->close();
        // The worker is gone as soon as close returns, before the window itself is deleted.
        QCOMPARE(liveBackgroundJobCount(), 0);
        // Waits for deletion, which nulls the QPointer. No namePageShown may have been emitted by
        // then.
        QTRY_VERIFY(!closing);
        QCOMPARE(shown.count(), 0);
    }

    void linksAddLookUpAndRemove()
    {
        m_resultBodies = resultBodies(3);  // 美达, 美威, 美金
        NameViewerWindow* window = openViewer();
        QSignalSpy dictionary(window, &NameViewerWindow::dictionaryRequested);
        QLabel* notice = window->notice();

        // Index 0 of the add links belongs to the first row, 美达.
        clickElement(window->namesView(), kAddLinks, 0);
        QTRY_COMPARE_WITH_TIMEOUT(favouritesText(), gbk(QStringLiteral("美达\r\n")), 20000);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("提示：美达 成功加入到自选列表"));
        // The notice hides again on its own within three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 3000);  // shown for a second

        clickElement(window->namesView(), kAddLinks, 0);
        // A second add of the same name shows the notice again with the "already there" text and
        // leaves the file as it was.
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 20000);
        QCOMPARE(notice->text(), QStringLiteral("提示：美达 已存在于自选列表中！"));
        QCOMPARE(favouritesText(), gbk(QStringLiteral("美达\r\n")));

        // The second character of the first name: its own dictionary link.
        clickElement(window->namesView(), kDictionaryLinks, 1);
        // dictionaryRequested carries the GBK bytes of the clicked character.
        QTRY_COMPARE_WITH_TIMEOUT(dictionary.count(), 1, 20000);
        QCOMPARE(dictionary.at(0).at(0).toByteArray(), QByteArray::fromStdString(gbk(QStringLiteral("达"))));
        // Neither click left the page.
        QVERIFY(window->namesView()->url().toLocalFile().endsWith(QStringLiteral("namelist.htm")));

        // On the favourites page the same link deletes the name and the page is built again.
        clickElement(window->namesView(), kAddLinks, 2);
        // The file holds both names in the order they were clicked.
        QTRY_COMPARE_WITH_TIMEOUT(favouritesText(), gbk(QStringLiteral("美达\r\n美金\r\n")), 20000);
        QWebEngineView* favouritesView = window->favouritesPanel()->view();
        QVERIFY(renderFavourites(favouritesView, [window] { window->tabs()->setCurrentIndex(1); }));
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 2)"));
        QCOMPARE(shownRows(favouritesView), 2);
        // On the favourites page, add link 0 deletes 美达. The page is rebuilt, so the wait is for a
        // successful load.
        QVERIFY(renderFavourites(favouritesView, [&] { clickElement(favouritesView, kAddLinks, 0); }));
        QCOMPARE(favouritesText(), gbk(QStringLiteral("美金\r\n")));
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 1)"));
        QCOMPARE(shownRows(favouritesView), 1);
        // Dictionary link 1 on this page is 金, the second character of 美金, the one name left.
        clickElement(favouritesView, kDictionaryLinks, 1);
        QTRY_COMPARE_WITH_TIMEOUT(dictionary.count(), 2, 20000);
        QCOMPARE(dictionary.at(1).at(0).toByteArray(), QByteArray::fromStdString(gbk(QStringLiteral("金"))));
    }

    void favouritesWindowCaptionsClearAndExport()
    {
        // The window gets a callback that makes the list each time it is needed.
        FavouritesWindow* window = openFavouritesWindow([this] { return favourites(); });
        QVERIFY(window->isMaximized());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)"));

        // An empty list exports an empty file, which opens in the editor; a notice says where it is.
        QString notice;
        // This answers one message box with Ok and records its text. Used as the callback of an
        // earlier answer, it prepares the answer for the box that follows, so the question and
        // then the notice are answered in order.
        const auto answerNotice = [&notice](const QMessageBox&) {
            corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&notice](const QMessageBox& box) { notice = box.text(); });
        };
        // Answering No to the attributes question exports the plain names.
        corvane::testing::answerNextMessageBox(QMessageBox::No, answerNotice);
        window->panel()->exportButton()->click();
        const QString exported = QString::fromStdString(directory()) + QStringLiteral("导出列表.txt");
        // The exported file is handed to the desktop once and is recorded here.
        QCOMPARE(m_opened->urls, QList<QUrl>{QUrl::fromLocalFile(exported)});
        QCOMPARE(notice, QStringLiteral("已导出到 ") + exported);
        QCOMPARE(readWholeFile(exported.toStdString()), std::string());

        writeWholeFile(favourites().path(), gbk(QStringLiteral("美达\r\n美金\r\n")));
        // The file was changed outside the window, so the window has to be refreshed to re-read it
        // and update its caption.
        window->refresh();
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 2)"));

        QString question;
        // Yes exports with the attributes. The same callback then prepares the answer to the
        // notice that follows.
        corvane::testing::answerNextMessageBox(QMessageBox::Yes, [&](const QMessageBox& box) {
            question = box.text();
            answerNotice(box);
        });
        window->panel()->exportButton()->click();
        QCOMPARE(question, QStringLiteral("是否同时导出拼音、笔画、五行等属性？"));
        // Each export opens the file again, so there are now two recorded URLs.
        QCOMPARE(m_opened->urls.size(), 2);
        QVERIFY(readWholeFile(exported.toStdString()).find(gbk(QStringLiteral("美(mei)达(da)"))) != std::string::npos);

        // Answering No to the clear question leaves the file untouched.
        corvane::testing::answerNextMessageBox(QMessageBox::No, [&](const QMessageBox& box) { question = box.text(); });
        window->panel()->clearButton()->click();
        QCOMPARE(question, QStringLiteral("是否清空自选列表？"));
        QCOMPARE(favouritesText(), gbk(QStringLiteral("美达\r\n美金\r\n")));
        corvane::testing::answerNextMessageBox(QMessageBox::Yes);
        // Yes empties the file, and the caption returns to the empty-list text.
        window->panel()->clearButton()->click();
        QCOMPARE(favouritesText(), std::string());
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)"));
    }

    void anUnusableListIsExplainedAndKept()
    {
        // A list file over the size limit: shown as empty with a notice, never rewritten by an add.
        const std::string large(kFavouritesSizeLimit + 10, 'a');
        std::filesystem::create_directories(directory());
        writeWholeFile(favourites().path(), large);
        QString notice;
        // The answer is prepared before the window opens, because the problem box appears while it
        // opens.
        corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) { notice = box.text(); });
        FavouritesWindow* window = openFavouritesWindow([this] { return favourites(); });
        // The message names the list's file.
        QVERIFY(notice.contains(toQString(favourites().fileName())));
        window->close();

        m_resultBodies = resultBodies(1);
        NameViewerWindow* viewer = openViewer();
        notice.clear();
        // For a list that cannot be used, an add click raises a message box instead of the passing
        // notice label.
        corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) { notice = box.text(); });
        clickElement(viewer->namesView(), kAddLinks, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isEmpty(), 20000);
        QVERIFY(!viewer->notice()->isVisible());
        // The oversized file is byte-for-byte unchanged.
        QCOMPARE(favouritesText(), large);
    }

    void printPreviewShowsTheFavouritesPage()
    {
        writeWholeFile(favourites().path(), gbk(QStringLiteral("美达\r\n美金\r\n")));
        m_resultBodies = resultBodies(3);
        NameViewerWindow* window = openViewer();
        FavouritesPanel* panel = window->favouritesPanel();
        QVERIFY(renderFavourites(panel->view(), [window] { window->tabs()->setCurrentIndex(1); }));
        QCOMPARE(panel->printButton()->text(), QStringLiteral("打印(&P)"));
        // The panel holds a label named landscapeHint that carries this text.
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("landscapeHint"))->text(), QStringLiteral("建议使用横向打印方式"));

        int pages = -1;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The preview dialog is modal, so the click does not return until it closes. This timer
        // polls every 50 ms and, once pages are shown, records the page count and orientation,
        // then rejects the dialog so the click can return.
        QTimer look;
        look.setInterval(50);
        connect(&look, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            auto* pagesShown = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
            if (!pagesShown || pagesShown->pageCount() == 0) return;
            pages = pagesShown->pageCount();
            orientation = preview->printer()->pageLayout().orientation();
            preview->reject();
        });
        look.start();
        // This returns only after the timer has closed the preview, so pages and orientation are
        // already set by the next line.
        panel->printButton()->click();
        // The two favourites fit on one page, and the preview opens in landscape.
        QCOMPARE(pages, 1);
        QCOMPARE(orientation, QPageLayout::Landscape);
    }
};

// QTEST_MAIN creates the application and runs the test functions. The moc include provides the
// meta-object code for the Q_OBJECT classes in this file.
QTEST_MAIN(NameViewerWindowTest)
#include "NameViewerWindowTest.moc"
