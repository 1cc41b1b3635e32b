/*
 * Drives the result list's context menu and double click through a fully wired main window. Each
 * test gets a fresh temporary home and window in init, with seed 1 and fixed owner, prefix and
 * suffix boxes, and loses them in cleanup. Rows come from rebuildResultList or the generate
 * button, and the tests wait for runFinished before they use them. Addresses the menu hands to the
 * desktop are caught by OpenedUrls instead of opening a browser or an editor. Expected menus are
 * built by menuFor and compared with what shownItems reads back from the menu.
 */
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "app/ProgramWiring.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/GuiTest.h"

using corvane::GenerationController;
using corvane::MainWindow;
using corvane::ResultListMenu;

// Takes the addresses the program hands to the desktop instead of a browser or an editor.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Every address handed over, in order; tests compare it whole or by count.
    QList<QUrl> urls;
public slots:
    // Named "open" so that QDesktopServices::setUrlHandler can call it by that slot name.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// The status text shown when the result list's current row changes.
const QString kHint = QStringLiteral("提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。");

// The menu as shown: captions of the visible items, "-" for a separator.
QStringList shownItems(const QMenu& menu)
{
    // Separators are listed even when hidden, while other items are listed only when visible.
    // Fixed-character slots beyond the body's length therefore drop out of the list.
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) items << QStringLiteral("-");
        else if (action->isVisible()) items << action->text();
    }
    return items;
}

QStringList menuFor(const QString& fullName, const QString& body, const QStringList& fixedItems)
{
    // Full name items come first, then the duplicate query on the body, each followed by a
    // separator. With full name "苏州美达科技" and body "美达", the first item is "复制公司名[苏州美达科技]".
    QStringList items = {QStringLiteral("复制公司名[") + fullName + "]", "-", QStringLiteral("测算公司名[") + fullName + "]",
                         "-", QStringLiteral("百度搜索[") + fullName + "]", "-",
                         QStringLiteral("公司重名查询[") + body + "]", "-"};
    // The fixed-character items vary with the body, so each test passes its own.
    items << fixedItems;
    items << "-" << QStringLiteral("将[") + body + QStringLiteral("]加入自选列表") << "-"
          << QStringLiteral("导出所有公司名");
    return items;
}

}  // namespace

class ResultListMenuTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    // Recreated in init and reset in cleanup, so no test sees another's settings or window.
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<OpenedUrls> m_opened;
    // Non-owning pointers into m_window's parts; they are valid only between init and cleanup.
    GenerationController* m_controller = nullptr;
    ResultListMenu* m_menu = nullptr;

    const corvane::MainWindowControls& controls() const { return m_window->controls(); }

    // A run may already have finished by the time this is called, so a count of one ends the wait
    // without waiting.
    void waitForEnd(QSignalSpy& finished) { QVERIFY(finished.count() == 1 || finished.wait(20000)); }

    // The controller takes bodies as GBK bytes, so each QString is converted first.
    void rebuild(const QStringList& bodies)
    {
        std::vector<std::string> gbkBodies;
        for (const QString& body : bodies) gbkBodies.push_back(corvane::toGbk(body));
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        // The spy is made before the call so a runFinished sent during it is still counted.
        QVERIFY(m_controller->rebuildResultList(std::move(gbkBodies)));
        waitForEnd(finished);
    }

    void generate()
    {
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        controls().generateButton->click();
        waitForEnd(finished);
    }

    QPoint rowPoint(int row) const
    {
        // Column 1 of the given row; menu and double-click tests aim at its centre.
        return controls().resultList->visualRect(m_controller->model()->index(row, 1)).center();
    }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void init()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        m_opened = std::make_unique<OpenedUrls>();
        // From here on, https and file addresses opened through QDesktopServices reach m_opened
        // instead of the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), m_opened.get(), "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), m_opened.get(), "open");
        m_window = std::make_unique<MainWindow>(m_home->settings());
        corvane::attachMainWindowParts(*m_window);
        m_controller = corvane::generationControllerOf(*m_window);
        m_menu = corvane::resultListMenuOf(*m_window);
        QVERIFY(m_controller && m_menu);
        // Every test starts from the same seed.
        m_controller->setSeed(1);
        controls().ownerSurname->setText(QStringLiteral("张"));
        controls().ownerGivenName->setText(QStringLiteral("三"));
        controls().regionPrefix->setText(QStringLiteral("苏州"));
        controls().industrySuffix->setText(QStringLiteral("科技"));
        m_window->show();
    }

    void cleanup()
    {
        // The window goes first because it holds the home's settings. The handlers are unset
        // before m_opened is destroyed, so QDesktopServices never calls a deleted object.
        m_window.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_opened.reset();
        m_home.reset();
    }

    void theFixedItemsFollowTheBodyLength()
    {
        // Rows 0 to 3 hold bodies of two, three and four characters, and one with a "&".
        rebuild({QStringLiteral("美达"), QStringLiteral("美达易"), QStringLiteral("美达易通"), QStringLiteral("达&")});
        QMenu& menu = *m_menu->menu();

        // Row 1, body "美达易", offers three fixed-character items worded "设置为".
        QVERIFY(m_menu->showRowMenu(rowPoint(1)));
        QVERIFY(menu.isVisible());
        QCOMPARE(shownItems(menu), menuFor(QStringLiteral("苏州美达易科技"), QStringLiteral("美达易"),
                                           {QStringLiteral("将[美]设置为限定词1"), QStringLiteral("将[达]设置为限定词2"),
                                            QStringLiteral("将[易]设置为限定词3")}));
        menu.close();

        // A four-character body switches the captions to the shorter "设为" and adds a fourth item.
        QVERIFY(m_menu->showRowMenu(rowPoint(2)));
        QCOMPARE(shownItems(menu), menuFor(QStringLiteral("苏州美达易通科技"), QStringLiteral("美达易通"),
                                           {QStringLiteral("将[美]设为限定词1"), QStringLiteral("将[达]设为限定词2"),
                                            QStringLiteral("将[易]设为限定词3"), QStringLiteral("将[通]设为限定词4")}));
        menu.close();

        QVERIFY(m_menu->showRowMenu(rowPoint(0)));
        QCOMPARE(shownItems(menu), menuFor(QStringLiteral("苏州美达科技"), QStringLiteral("美达"),
                                           {QStringLiteral("将[美]设置为限定词1"), QStringLiteral("将[达]设置为限定词2")}));
        menu.close();

        // "&" is shown, not taken as a shortcut mark; a single-byte character stays whole.
        QVERIFY(m_menu->showRowMenu(rowPoint(3)));
        // The expected captions double the "&" so it shows as itself, and "&" gets its own fixed
        // item.
        QCOMPARE(shownItems(menu), menuFor(QStringLiteral("苏州达&&科技"), QStringLiteral("达&&"),
                                           {QStringLiteral("将[达]设置为限定词1"), QStringLiteral("将[&&]设置为限定词2")}));
        menu.close();

        // Below the last row: no menu.
        QVERIFY(!m_menu->showRowMenu(QPoint(10, controls().resultList->viewport()->height() - 2)));
        QVERIFY(!menu.isVisible());
    }

    void theItemsActOnTheCapturedRow()
    {
        rebuild({QStringLiteral("美达"), QStringLiteral("美达易")});
        const auto& c = controls();
        // The filter button is visible until a fixed character is set.
        QVERIFY(c.filterButton->isVisible());
        // Opening the menu on row 1 captures that row; closing it keeps the capture, so the items
        // below act on row 1.
        QVERIFY(m_menu->showRowMenu(rowPoint(1)));
        m_menu->menu()->close();
        // Slot indices stay the same for any body. 0 copies, 1 evaluates, 2 searches, 3 queries
        // duplicates, and 4 to 7 set fixed characters 1 to 4. 8 adds to favourites and 9 exports.
        const std::vector<QAction*>& items = m_menu->items();

        items[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("苏州美达易科技"));

        items[2]->trigger();
        QCOMPARE(m_opened->urls.size(), 1);
        const QUrl search = m_opened->urls.first();
        // The address is compared fully encoded, with the full name in the wd parameter.
        QCOMPARE(search.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.baidu.com/s?wd=%E8%8B%8F%E5%B7%9E%E7%BE%8E%E8%BE%BE%E6%98%93%E7%A7%91%E6%8A%80&ie=utf-8"));

        QSignalSpy query(m_menu, &ResultListMenu::duplicateQueryRequested);
        items[3]->trigger();
        QCOMPARE(query.count(), 1);
        QCOMPARE(query.first().first().toString(), QStringLiteral("美达易"));

        items[6]->trigger();  // fixed 3
        QCOMPARE(c.fixedCharacters[2]->text(), QStringLiteral("易"));
        // Setting a fixed character hides both the filter and the attributes buttons.
        QVERIFY(!c.filterButton->isVisible() && !c.attributesButton->isVisible());
        items[4]->trigger();  // fixed 1 replaces the box's text
        QCOMPARE(c.fixedCharacters[0]->text(), QStringLiteral("美"));

        // Favourites go to whoever keeps them, with the boxes' prefix and suffix; twice is asked twice.
        QSignalSpy favourites(m_menu, &ResultListMenu::favouritesAdditionRequested);
        items[8]->trigger();
        items[8]->trigger();
        QCOMPARE(favourites.count(), 2);
        QCOMPARE(favourites.at(1), QList<QVariant>({QStringLiteral("苏州"), QStringLiteral("科技"), QStringLiteral("美达易")}));
        // A static helper that only formats the status text; it needs no row.
        QCOMPARE(ResultListMenu::favouriteAddedStatus(QStringLiteral("美达易")), QStringLiteral("美达易-加入自选列表成功"));

        // A change of the current row shows the hint.
        c.statusPane->setText(QStringLiteral("x"));
        // The pane was set to "x" first, so the hint appearing proves that the change of row wrote
        // it.
        c.resultList->setCurrentIndex(m_controller->model()->index(0, 1));
        QCOMPARE(c.statusPane->text(), kHint);
    }

    void theDoubleClickKeepsTheGeneratedBodyAfterThePrefixChanged()
    {
        // "州易" shares "州" with the prefix "苏州"; this shows how each path finds the body.
        rebuild({QStringLiteral("美达"), QStringLiteral("州易")});
        QSignalSpy evaluation(m_menu, &ResultListMenu::evaluationRequested);
        QTableView& list = *controls().resultList;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowPoint(1));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(1));
        QCOMPARE(evaluation.count(), 1);
        // The double click sends prefix, body and suffix in that order.
        QCOMPARE(evaluation.takeFirst(), QList<QVariant>({QStringLiteral("苏州"), QStringLiteral("州易"), QStringLiteral("科技")}));

        // With the boxes as in the run both ways agree.
        QVERIFY(m_menu->showRowMenu(rowPoint(1)));
        m_menu->menu()->close();
        m_menu->items()[1]->trigger();
        QCOMPARE(evaluation.takeFirst(), QList<QVariant>({QStringLiteral("苏州"), QStringLiteral("州易"), QStringLiteral("科技")}));

        // The full name of row 1 is still "苏州州易科技", but the prefix box now reads "州".
        controls().regionPrefix->setText(QStringLiteral("州"));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rowPoint(1));
        // The double click keeps the body stored with the row and takes only the prefix from the
        // box.
        QCOMPARE(evaluation.takeFirst(), QList<QVariant>({QStringLiteral("州"), QStringLiteral("州易"), QStringLiteral("科技")}));
        m_menu->items()[1]->trigger();
        // Every "州" goes: the one of the old prefix and the one of the body.
        QCOMPARE(evaluation.takeFirst(), QList<QVariant>({QStringLiteral("州"), QStringLiteral("苏易"), QStringLiteral("科技")}));

        // A double click outside any row does nothing.
        list.clearSelection();
        // With no selection and no current row, nothing is left for the double click to fall back
        // on.
        list.setCurrentIndex(QModelIndex());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 2));
        QCOMPARE(evaluation.count(), 0);
    }

    void exportAfterARebuildHoldsTheRebuiltRows()
    {
        generate();
        // The generated run fills more than 100 rows, so a rebuild that kept any of them would
        // show in the export.
        QVERIFY(m_controller->model()->rowCount() > 100);
        rebuild({QStringLiteral("美达"), QStringLiteral("易通")});
        QVERIFY(m_menu->showRowMenu(rowPoint(0)));
        m_menu->menu()->close();
        QString notice;
        // Registered before the trigger, because the notice box is modal and would otherwise block
        // the test.
        corvane::testing::answerNextMessageBox(QMessageBox::Ok, [&notice](const QMessageBox& box) { notice = box.text(); });
        // Slot 9 exports even for a two-character body, whose fourth fixed slot is hidden.
        m_menu->items()[9]->trigger();
        const std::string path = m_home->settings().programDataDirectory() + "本次生成的所有公司名.txt";
        // Only the two rebuilt full names are written, in GBK, each ending in CRLF.
        QCOMPARE(corvane::testing::readWholeFile(path), corvane::toGbk(QStringLiteral("苏州美达科技\r\n苏州易通科技\r\n")));
        QCOMPARE(m_opened->urls, QList<QUrl>({QUrl::fromLocalFile(QString::fromStdString(path))}));
        QCOMPARE(notice, QStringLiteral("已导出到 ") + QString::fromStdString(path));
    }

    void anEmptyRebuildEmptiesTheListAndRestoresTheButtons()
    {
        generate();
        const auto& c = controls();
        c.statusPane->setText(QStringLiteral("kept"));
        QSignalSpy started(m_controller, &GenerationController::rebuildStarted);
        // An empty list is still a rebuild: rebuildStarted fires once and the run ends normally.
        rebuild({});
        QCOMPARE(started.count(), 1);
        QCOMPARE(m_controller->model()->rowCount(), 0);
        QVERIFY(m_controller->listNames().empty() && m_controller->resultBodies().empty());
        QVERIFY(c.generateButton->isEnabled());
        QCOMPARE(c.generateButton->text(), QStringLiteral("生成"));
        QVERIFY(c.filterButton->isVisible() && c.attributesButton->isVisible());
        QVERIFY(!c.progressBar->isVisible());
        QVERIFY(c.resultList->isEnabled());
        // The status pane is left as it was; an empty rebuild writes no text there.
        QCOMPARE(c.statusPane->text(), QStringLiteral("kept"));
        // With no rows, even a point near the top finds no row, so no menu is shown.
        QVERIFY(!m_menu->showRowMenu(QPoint(10, 10)));
    }

    // 117,600 rows is the longest run (50 characters combined in threes): its
    // number shows whole beside the row icon, not as "1…".
    void theNumberColumnHoldsTheLargestRowNumber()
    {
        std::vector<corvane::CandidateName> rows;
        rows.push_back(corvane::buildCandidateName(corvane::measureFrame(corvane::toGbk(QStringLiteral("苏州")),
                                                                         corvane::toGbk(QStringLiteral("科技"))),
                                                   corvane::toGbk(QStringLiteral("美达")), 117600));
        m_controller->model()->appendRows(std::move(rows));
        QAbstractItemView& list = *controls().resultList;
        // A positive size hint shows the column has text to measure; the width check alone would
        // pass on an empty column.
        QVERIFY(list.sizeHintForColumn(corvane::RowNumberColumn) > 0);
        QVERIFY2(list.sizeHintForColumn(corvane::RowNumberColumn) <= controls().resultList->columnWidth(corvane::RowNumberColumn),
                 qPrintable(QStringLiteral("%1 wanted, %2 given").arg(list.sizeHintForColumn(corvane::RowNumberColumn))
                                .arg(controls().resultList->columnWidth(corvane::RowNumberColumn))));
    }

    void aRebuildKeepsTheListUsableAndOnlyGenerateWaits()
    {
        QStringList bodies;
        const QString characters = QStringLiteral("美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀");
        // The string holds 50 characters, and repeats are allowed, so there are 50×50×50 = 125,000
        // bodies, more than the 117,600 of the longest generated run.
        for (QChar first : characters)
            for (QChar second : characters)
                for (QChar third : characters) bodies << QString(first) + second + third;
        const auto& c = controls();
        std::vector<std::string> gbkBodies;
        for (const QString& body : bodies) gbkBodies.push_back(corvane::toGbk(body));
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        QVERIFY(m_controller->rebuildResultList(std::move(gbkBodies)));
        // While the rebuild runs, generate is disabled, the progress bar shows and the filter
        // button hides, but the list stays enabled.
        QVERIFY(!c.generateButton->isEnabled());
        QVERIFY(c.progressBar->isVisible());
        QVERIFY(c.resultList->isEnabled());
        QVERIFY(!c.filterButton->isVisible());
        QVERIFY(!m_controller->rebuildResultList({}));  // one at a time
        waitForEnd(finished);
        QCOMPARE(m_controller->model()->rowCount(), int(bodies.size()));
        // Column 0 of the last row shows its number counted from 1, so row 124,999 reads "125000".
        QCOMPARE(m_controller->model()->index(bodies.size() - 1, 0).data().toString(), QString::number(bodies.size()));
        QVERIFY(c.generateButton->isEnabled());
    }
};

QTEST_MAIN(ResultListMenuTest)
#include "ResultListMenuTest.moc"
