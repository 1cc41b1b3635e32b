// The result list sorted by a click on a column's header, and what acts on its
// rows afterwards: every action takes the row the user sees.

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "gui/ApplicationSetup.h"
#include "app/ProgramWiring.h"
#include "generation/gui/FilterWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/QtText.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/GuiTest.h"

using corvane::GenerationController;
using corvane::MainWindow;
using corvane::ResultListMenu;

// Takes the exported file the program hands to the desktop instead of an editor.
class OpenedFiles : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl&) {}
};

namespace {

// Generation order. With 苏州 and 科技 (29 strokes) the simplified totals are:
// 鑫达 59, 丁 31, 馨达 55, 一 30, 乙达 36, 安北 40, 亟达 43, 东 34.
const QStringList kGenerated = {QStringLiteral("鑫达"), QStringLiteral("丁"), QStringLiteral("馨达"), QStringLiteral("一"),
                                QStringLiteral("乙达"), QStringLiteral("安北"), QStringLiteral("亟达"), QStringLiteral("东")};

}  // namespace

class ResultListSortingTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<OpenedFiles> m_opened;
    GenerationController* m_controller = nullptr;
    ResultListMenu* m_menu = nullptr;

    const corvane::MainWindowControls& controls() const { return m_window->controls(); }
    QTableView& list() const { return *controls().resultList; }
    corvane::ResultListModel& model() const { return *m_controller->model(); }

    void rebuild(const QStringList& bodies)
    {
        std::vector<std::string> gbkBodies;
        for (const QString& body : bodies) gbkBodies.push_back(corvane::toGbk(body));
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        QVERIFY(m_controller->rebuildResultList(std::move(gbkBodies)));
        QVERIFY(finished.count() == 1 || finished.wait(20000));
    }

    void clickHeader(int column)
    {
        QHeaderView& header = *list().horizontalHeader();
        const QPoint middle(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, middle);
    }

    QStringList shown(int column = corvane::BodyColumn) const
    {
        QStringList texts;
        for (int row = 0; row < model().rowCount(); ++row) texts << model().index(row, column).data().toString();
        return texts;
    }

    QPoint rowPoint(int row) const { return list().visualRect(model().index(row, 1)).center(); }

    void verifyIndicator(int column, Qt::SortOrder order) const
    {
        QCOMPARE(list().horizontalHeader()->sortIndicatorSection(), column);
        QCOMPARE(list().horizontalHeader()->sortIndicatorOrder(), order);
    }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void init()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        m_opened = std::make_unique<OpenedFiles>();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), m_opened.get(), "open");
        m_window = std::make_unique<MainWindow>(m_home->settings());
        corvane::attachMainWindowParts(*m_window);
        m_controller = corvane::generationControllerOf(*m_window);
        m_menu = corvane::resultListMenuOf(*m_window);
        QVERIFY(m_controller && m_menu);
        controls().ownerSurname->setText(QStringLiteral("张"));
        controls().ownerGivenName->setText(QStringLiteral("三"));
        controls().regionPrefix->setText(QStringLiteral("苏州"));
        controls().industrySuffix->setText(QStringLiteral("科技"));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_opened.reset();
        m_home.reset();
    }

    void aClickOnAHeaderSortsAndTheNextReverses()
    {
        rebuild(kGenerated);
        QVERIFY(list().horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(shown(), kGenerated);

        // By pinyin: neither the GBK nor the Unicode order (亟 and 馨 are level-2 characters).
        clickHeader(corvane::FullNameColumn);
        verifyIndicator(corvane::FullNameColumn, Qt::AscendingOrder);
        QCOMPARE(shown(), QStringList({"安北", "丁", "东", "亟达", "馨达", "鑫达", "一", "乙达"}));
        clickHeader(corvane::FullNameColumn);
        verifyIndicator(corvane::FullNameColumn, Qt::DescendingOrder);
        QCOMPARE(shown(), QStringList({"乙达", "一", "鑫达", "馨达", "亟达", "东", "丁", "安北"}));

        clickHeader(corvane::SimplifiedTotalColumn);
        verifyIndicator(corvane::SimplifiedTotalColumn, Qt::AscendingOrder);
        QCOMPARE(shown(corvane::SimplifiedTotalColumn), QStringList({"30", "31", "34", "36", "40", "43", "55", "59"}));

        // The score and the recommendation after it start with the best, as numbers;
        // equal values keep the generation order.
        QCOMPARE(model().headerData(corvane::RecommendationColumn, Qt::Horizontal).toString(), QStringLiteral("推荐"));
        QCOMPARE(corvane::RecommendationColumn, corvane::ScoreColumn + 1);
        for (int column : {int(corvane::ScoreColumn), int(corvane::RecommendationColumn)}) {
            clickHeader(column);
            verifyIndicator(column, Qt::DescendingOrder);
            const QStringList values = shown(column);
            const QStringList numbers = shown(corvane::RowNumberColumn);
            for (int row = 1; row < values.size(); ++row) {
                QVERIFY2(values[row - 1].toInt() >= values[row].toInt(), qPrintable(values.join(' ')));
                if (values[row - 1] == values[row]) QVERIFY(numbers[row - 1].toInt() < numbers[row].toInt());
            }
            clickHeader(column);
            verifyIndicator(column, Qt::AscendingOrder);
            QVERIFY(shown(column).first().toInt() <= shown(column).last().toInt());
        }

        // 编号 brings the generation order back.
        clickHeader(corvane::RowNumberColumn);
        verifyIndicator(corvane::RowNumberColumn, Qt::AscendingOrder);
        QCOMPARE(shown(), kGenerated);
        clickHeader(corvane::RowNumberColumn);
        QCOMPARE(shown(corvane::RowNumberColumn), QStringList({"8", "7", "6", "5", "4", "3", "2", "1"}));
    }

    // The filter takes every body, whatever the order; its rows come back in the
    // chosen order, numbered as they were generated.
    void theOrderSurvivesAFilterAndTheNumbersKeepTheGenerationOrder()
    {
        rebuild(kGenerated);
        clickHeader(corvane::SimplifiedTotalColumn);
        clickHeader(corvane::SimplifiedTotalColumn);

        controls().filterButton->click();
        corvane::FilterWindow* filter = nullptr;
        QTRY_VERIFY((filter = m_window->findChild<corvane::FilterWindow*>()) != nullptr);
        filter->pages()->setCurrentIndex(3);
        filter->pages()->widget(3)->findChild<QLineEdit*>()->setText(QStringLiteral("达"));
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        filter->okButton()->click();
        QVERIFY(finished.count() == 1 || finished.wait(20000));

        verifyIndicator(corvane::SimplifiedTotalColumn, Qt::DescendingOrder);
        QCOMPARE(shown(), QStringList({"鑫达", "馨达", "亟达", "乙达"}));
        QCOMPARE(shown(corvane::RowNumberColumn), QStringList({"1", "2", "4", "3"}));
        clickHeader(corvane::RowNumberColumn);
        QCOMPARE(shown(), QStringList({"鑫达", "馨达", "乙达", "亟达"}));
    }

    void theRowsActedOnAreTheRowsShown()
    {
        rebuild(kGenerated);
        clickHeader(corvane::FullNameColumn);
        clickHeader(corvane::FullNameColumn);  // 乙达 一 鑫达 馨达 亟达 东 丁 安北

        // Keyboard: the row below the first one shown.
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowPoint(0));
        QTest::keyClick(list().viewport(), Qt::Key_Down);
        QCOMPARE(list().currentIndex().row(), 1);
        m_menu->items()[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("苏州一科技"));

        // The double click and the menu.
        QSignalSpy evaluation(m_menu, &ResultListMenu::evaluationRequested);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, rowPoint(3));
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, rowPoint(3));
        QCOMPARE(evaluation.count(), 1);
        QCOMPARE(evaluation.first().at(1).toString(), QStringLiteral("馨达"));

        QVERIFY(m_menu->showRowMenu(rowPoint(2)));
        m_menu->menu()->close();
        QCOMPARE(m_menu->items()[0]->text(), QStringLiteral("复制公司名[苏州鑫达科技]"));
        m_menu->items()[8]->trigger();  // favourites: the status bar names the body
        QCOMPARE(controls().statusPane->text(), QStringLiteral("鑫达-加入自选列表成功"));

        // The selection stays on its name when the order changes.
        clickHeader(corvane::SimplifiedTotalColumn);
        QCOMPARE(model().candidate(list().currentIndex().row()).body(), corvane::toGbk(QStringLiteral("鑫达")));
        QCOMPARE(list().currentIndex().row(), 7);
        QCOMPARE(list().selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list().selectionModel()->selectedRows().first().row(), 7);

        // The export writes the names as the list shows them.
        corvane::testing::answerNextMessageBox(QMessageBox::Ok);
        m_menu->items()[9]->trigger();
        QCOMPARE(corvane::testing::readWholeFile(m_home->settings().programDataDirectory() + "本次生成的所有公司名.txt"),
                 corvane::toGbk(QStringLiteral("苏州一科技\r\n苏州丁科技\r\n苏州东科技\r\n苏州乙达科技\r\n苏州安北科技\r\n"
                                               "苏州亟达科技\r\n苏州馨达科技\r\n苏州鑫达科技\r\n")));
    }
};

QTEST_MAIN(ResultListSortingTest)
#include "ResultListSortingTest.moc"
