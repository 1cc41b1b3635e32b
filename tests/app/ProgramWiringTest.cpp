/*
 * Checks how the main window's parts are tied together once attachMainWindowParts has run. A
 * double click on a result row opens the evaluation window with the current prefix box and the
 * row's own body. The dictionary reopens on the character of the last link. The folk knowledge
 * menu opens almanac pages from a local page server. Each test makes its own temporary home and
 * window, so no settings carry from one test to the next.
 */
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include "app/ProgramWiring.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "online/ContentBase.h"
#include "online/gui/DictionaryWindow.h"
#include "online/gui/PageWindow.h"
#include "platform/GbkConversion.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/LocalPageServer.h"

using namespace corvane;

class ProgramWiringTest : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it builds the QApplication, so the environment is prepared
    // before Qt starts.
    static void initMain() { prepareApplicationEnvironment(); }

private slots:
    // Runs once, after the QApplication exists, before the first test.
    void initTestCase() { setUpApplication(*qApp); }

    void doubleClickOnAResultRowRatesItsName()
    {
        testing::TemporaryHome home;
        MainWindow window(home.settings());
        attachMainWindowParts(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const MainWindowControls& controls = window.controls();
        // The row was made under other boxes: the boxes as they stand now count.
        std::vector<CandidateName> rows;
        rows.push_back(buildCandidateName(measureFrame(utf8ToGbk("北京"), utf8ToGbk("软件有限公司")), utf8ToGbk("明星"), 1));
        generationControllerOf(window)->model()->appendRows(std::move(rows));
        controls.regionPrefix->setText(QStringLiteral("上海"));
        controls.industrySuffix->setText(QStringLiteral("科技有限公司"));

        QTableView* list = controls.resultList;
        // The cell of the full name column of row 0, the only row appended.
        const QRect cell = list->visualRect(list->model()->index(0, FullNameColumn));
        // The single click comes first, as with a real mouse, so the row is current when the
        // double click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        auto* evaluation = window.findChild<EvaluationWindow*>();
        QVERIFY(evaluation);
        QSignalSpy shown(evaluation, &EvaluationWindow::evaluationShown);
        // The spy starts only after the double click, so it waits only while an evaluation is
        // still running; one already shown needs no wait.
        if (evaluation->isEvaluating()) QVERIFY(shown.wait(20000));
        // The prefix comes from the box as it is now, not from the row's frame, while the body is
        // the row's own.
        QCOMPARE(evaluation->findChild<QLineEdit*>(QStringLiteral("prefixBox"))->text(), QStringLiteral("上海"));
        QCOMPARE(evaluation->findChild<QLineEdit*>(QStringLiteral("bodyBox"))->text(), QStringLiteral("明星"));
        QCOMPARE(evaluation->findChild<QTabBar*>()->count(), 11);
        evaluation->close();
    }

    // A character link's character stays with the main window: the toolbar's
    // dictionary opens on it again, also after the dictionary was closed.
    void theToolbarsDictionaryOpensOnTheLastLinksCharacter()
    {
        testing::TemporaryHome home;
        MainWindow window(home.settings());
        const QString notFound = QStringLiteral("对不起,未找到此字 -- ①");  // no page: no server needed
        // Before any link has been followed, the dictionary opens on its default page, whose title
        // is checked next.
        DictionaryWindow* dictionary = openDictionaryAgain(window);
        QCOMPARE(dictionary->windowTitle(), QStringLiteral("新华字典(收录20998个汉字,已包含全部常用字)"));
        // A link reuses the open dictionary window instead of making a second one.
        QCOMPARE(openDictionaryForLink(window, utf8ToGbk("①")), dictionary);
        QCOMPARE(dictionary->windowTitle(), notFound);
        // Deleting the window must not lose the character: it is kept by the main window, so the
        // next open shows it again.
        delete dictionary;
        dictionary = openDictionaryAgain(window);
        QCOMPARE(dictionary->windowTitle(), notFound);
        delete dictionary;
    }

    void folkKnowledgeMenuOpensTheAlmanacPages()
    {
        testing::TemporaryHome home;
        testing::LocalPageServer server;
        // The content base must point at the local server before the window is built, so its pages
        // are requested from there.
        setContentBase(server.base());
        MainWindow window(home.settings());
        attachMainWindowParts(window);
        auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("folkKnowledgeMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("[&M]民俗知识"));
        // The almanac items are the last three actions of the menu, whatever comes before them.
        const QList<QAction*> almanac = menu->actions().mid(menu->actions().size() - 3);
        QStringList captions;
        for (QAction* action : almanac) captions << action->text();
        QCOMPARE(captions, QStringList({"历史上的今天", "黄道吉日", "万年历"}));

        almanac.at(2)->trigger();
        auto* page = window.findChild<PageWindow*>();
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QStringLiteral("万年历"));
        QCOMPARE(page->requestedUrl().toString(), QString::fromStdString(server.base() + "wnl2/index.html"));
        delete page;
        almanac.at(0)->trigger();
        const QDate today = QDate::currentDate();
        page = window.findChild<PageWindow*>();
        // The title carries today's month and day as plain numbers, with no leading zero.
        QCOMPARE(page->windowTitle(), QStringLiteral("历史上的今天%1月%2日").arg(today.month()).arg(today.day()));
        delete page;
    }
};

QTEST_MAIN(ProgramWiringTest)
#include "ProgramWiringTest.moc"
