#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "app/ProgramWiring.h"
#include "content/ContentService.h"
#include "content/ContentSiteFiles.h"
#include "generation/CandidateName.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/gui/ArticleViewer.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "platform/GbkConversion.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/GuiTest.h"
#include "tools/FavouritesList.h"
#include "tools/gui/CharacterQueryWindow.h"
#include "tools/gui/FavouritesWindow.h"
#include "tools/gui/NameViewerWindow.h"

using namespace corvane;
using corvane::testing::readWholeFile;

namespace {

std::string gbk(const QString& text) { return toGbk(text); }

std::string favouritesText(const SettingsStore& settings, const std::string& suffix, const std::string& prefix)
{
    return readWholeFile(FavouritesList(settings.programDataDirectory(), suffix, prefix).path());
}

QLineEdit* queryInput(DuplicateQueryWindow* window) { return window->findChild<QLineEdit*>(QStringLiteral("queryInput")); }

void closeAndWait(QPointer<DuplicateQueryWindow>& window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(window.isNull());
}

}  // namespace

// The windows of the areas as the program wires them to the main window: its
// menus, toolbar, buttons and the result list's right-click menu open them. The
// windows alone are tested in their areas' tests.
class WindowWiringTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { prepareApplicationEnvironment(); }

private:
    std::unique_ptr<testing::TemporaryHome> m_home;
    ContentService m_service;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        setContentSiteFiles({});
        QVERIFY(m_service.start());
        setContentBase(m_service.baseUrl());
    }

    void init() { m_home = std::make_unique<testing::TemporaryHome>(); }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        QTest::qWait(50);
        m_home.reset();
    }

    // The menu "其他功能" opens the character query, turned to each page.
    void theMenuOpensEachCharacterQueryPage()
    {
        corvane::MainWindow main(m_home->settings());
        corvane::attachMainWindowParts(main);
        QMenu* other = nullptr;
        for (QAction* action : main.menuBar()->actions())
            if (action->text() == QStringLiteral("[&P]其他功能")) other = action->menu();
        QVERIFY(other);
        const QStringList captions = {QStringLiteral("五行属性查询"), QStringLiteral("简体笔画查询"),
                                      QStringLiteral("康熙笔画查询"), QStringLiteral("拼音查询")};
        for (int page = 3; page >= 0; --page) {
            QCOMPARE(other->actions()[page]->text(), captions[page]);
            other->actions()[page]->trigger();
            auto* window = main.findChild<CharacterQueryWindow*>();
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->windowTitle(), QStringLiteral("汉字属性查询"));
            QCOMPARE(static_cast<int>(window->currentKind()), page);
            auto* tabs = window->findChild<QTabWidget*>();
            QCOMPARE(tabs->tabText(page), captions[page]);
        }
        QCOMPARE(main.findChildren<CharacterQueryWindow*>().size(), 1);  // one window, turned to the page
    }

    // The main window's menu item opens the viewer; a second click brings the same window forward.
    void theMenuItemOpensOneArticleViewer()
    {
        MainWindow window(m_home->settings());
        attachMainWindowParts(window);
        auto* item = window.menuBar()->findChild<QAction*>(QStringLiteral("namingArticlesAction"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("公司取名文章大全"));
        item->trigger();
        auto* viewer = window.findChild<ArticleViewer*>();
        QVERIFY(viewer && viewer->isVisible());
        item->trigger();
        QCOMPARE(window.findChildren<ArticleViewer*>().size(), 1);
        viewer->close();
    }

    // The right-click item fills the box; the toolbar opens an empty one afterwards.
    void theDuplicateQueryToolbarOpenerAfterARightClickStartsEmpty()
    {
        corvane::MainWindow main(m_home->settings());
        corvane::attachMainWindowParts(main);
        corvane::GenerationController* run = corvane::generationControllerOf(main);
        corvane::ResultListMenu* menu = corvane::resultListMenuOf(main);
        main.controls().regionPrefix->setText(QStringLiteral("苏州"));
        main.controls().industrySuffix->setText(QStringLiteral("科技"));
        main.show();
        QSignalSpy rebuilt(run, &corvane::GenerationController::runFinished);
        QVERIFY(run->rebuildResultList({corvane::utf8ToGbk("美达易")}));
        QVERIFY(rebuilt.count() == 1 || rebuilt.wait(20000));

        QTableView& list = *main.controls().resultList;
        QVERIFY(menu->showRowMenu(list.visualRect(list.model()->index(0, 1)).center()));
        menu->menu()->close();
        menu->items()[3]->trigger();
        QPointer<DuplicateQueryWindow> window = main.findChild<DuplicateQueryWindow*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(queryInput(window)->text(), QStringLiteral("美达易"));
        closeAndWait(window);

        window = corvane::openDuplicateQueryFromToolbar(&main);
        QCOMPARE(queryInput(window)->text(), QString());
        QTRY_VERIFY(queryInput(window)->hasFocus());
        closeAndWait(window);
    }

    // The favourites and the name viewer from the result list's menu, the quick menu and the button.
    void theFavouritesAndTheNameViewerFromTheMainWindow()
    {
        MainWindow main(m_home->settings());
        attachMainWindowParts(main);
        const MainWindowControls& controls = main.controls();
        controls.regionPrefix->setText(QStringLiteral("苏州"));
        controls.industrySuffix->setText(QStringLiteral("软件有限公司"));
        main.show();

        // The result list's menu adds to the same list; the status bar tells only of a new name.
        ResultListMenu* menu = resultListMenuOf(main);
        emit menu->favouritesAdditionRequested(QStringLiteral("苏州"), QStringLiteral("软件有限公司"), QStringLiteral("美达"));
        QCOMPARE(favouritesText(m_home->settings(), gbk(QStringLiteral("软件有限公司")), gbk(QStringLiteral("苏州"))), gbk(QStringLiteral("美达\r\n")));
        QCOMPARE(controls.statusPane->text(), ResultListMenu::favouriteAddedStatus(QStringLiteral("美达")));
        main.showStatusText(QStringLiteral("x"));
        emit menu->favouritesAdditionRequested(QStringLiteral("苏州"), QStringLiteral("软件有限公司"), QStringLiteral("达"));
        QCOMPARE(controls.statusPane->text(), QStringLiteral("x"));
        QCOMPARE(favouritesText(m_home->settings(), gbk(QStringLiteral("软件有限公司")), gbk(QStringLiteral("苏州"))), gbk(QStringLiteral("美达\r\n")));

        QAction* favouritesItem = nullptr;
        for (QAction* action : main.menuBar()->actions())
            if (action->text() == QStringLiteral("[&C]快速菜单")) favouritesItem = action->menu()->actions().value(1);
        QVERIFY(favouritesItem && favouritesItem->text() == QStringLiteral("自选列表"));
        favouritesItem->trigger();
        auto* window = main.findChild<FavouritesWindow*>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 1)"));

        // Another prefix is another list.
        controls.regionPrefix->setText(QStringLiteral("杭州"));
        favouritesItem->trigger();
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)"));
        controls.regionPrefix->setText(QStringLiteral("苏州"));
        favouritesItem->trigger();
        QCOMPARE(window->windowTitle(), QStringLiteral("自选列表 (个数 1)"));

        // "查看各名称属性" opens the viewer over the present result list, in the order it shows.
        GenerationController* run = generationControllerOf(main);
        QSignalSpy finished(run, &GenerationController::runFinished);
        QVERIFY(run->rebuildResultList({gbk(QStringLiteral("美达")), gbk(QStringLiteral("美金"))}));
        QVERIFY(finished.wait(20000));
        controls.resultList->sortByColumn(corvane::FullNameColumn, Qt::DescendingOrder);
        controls.attributesButton->click();
        auto* viewer = main.findChild<NameViewerWindow*>();
        QVERIFY(viewer);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->windowTitle(), QStringLiteral("查看各名称属性 (当前页 1 / 总页数 1) "), 20000);
        const std::string page = corvane::testing::readWholeFile(m_home->settings().programDataDirectory() + "namelist.htm");
        QVERIFY(page.find(gbk(QStringLiteral("美(mei)达(da)"))) != std::string::npos);
        QVERIFY(page.find(gbk(QStringLiteral("美(mei)金(jin)"))) < page.find(gbk(QStringLiteral("美(mei)达(da)"))));
        QVERIFY(!viewer->previousButton()->isEnabled());
        QVERIFY(!viewer->nextButton()->isEnabled());
    }
};

QTEST_MAIN(WindowWiringTest)
#include "WindowWiringTest.moc"
