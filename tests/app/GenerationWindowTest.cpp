/*
 * Exercises a generation run end to end through GenerationController. Each test gets a new
 * temporary home and main window with the parts attached, a fixed seed and an owner name, then
 * usually clicks Generate and waits for runFinished. The tests cover the list and button state
 * after a run, the source tooltips of classics mode, the questions asked before or during a run,
 * the combination window, and closing the main window while a modal window of the run is open.
 * Questions are answered through answerNextMessageBox; the combination window is reached by a
 * polling timer.
 */
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "app/ProgramWiring.h"
#include "generation/CombinationMode.h"
#include "generation/gui/CombinationWindow.h"
#include "generation/gui/GenerationController.h"
#include "gui/BackgroundJob.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "shell/SettingsStore.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"
#include "support/GuiTest.h"

using corvane::GenerationController;
using corvane::MainWindow;
using corvane::testing::answerNextMessageBox;

namespace {

// This hint is what the status pane shows after a finished run, unlike the mode description that
// appears when a mode is selected.
const QString kHint = QStringLiteral("提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。");

// Acts on the combination window once it is the active modal window.
void whenCombinationWindowOpens(std::function<void(corvane::CombinationWindow&)> act)
{
    // The timer lives on the heap because it must outlast this call. It polls every 10 ms because
    // the combination window opens modally inside the Generate click, which blocks the caller.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        // Until a modal CombinationWindow is active, each tick returns without acting and polling
        // continues.
        auto* window = qobject_cast<corvane::CombinationWindow*>(QApplication::activeModalWidget());
        if (!window) return;
        // The timer is stopped before act runs. Otherwise, after a message box that act opens has
        // closed, the combination window would be active again and act would run a second time.
        timer->stop();
        timer->deleteLater();
        act(*window);
    });
    timer->start();
}

// Collects every row's display text in one column, in row order, so that whole columns can be
// compared at once.
QStringList column(const QAbstractItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, column).data().toString();
    return texts;
}

}  // namespace

class GenerationWindowTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private:
    std::unique_ptr<corvane::testing::TemporaryHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    GenerationController* m_controller = nullptr;

    const corvane::MainWindowControls& controls() const { return m_window->controls(); }

    // The length argument is an item index, not a character count; the combination tests show item
    // 0 gives two characters, item 1 three and item 2 four.
    void select(QRadioButton* mode, int lengthItem)
    {
        mode->setChecked(true);
        controls().nameLength->setCurrentIndex(lengthItem);
    }

    // Clicks Generate and waits for the end of the run.
    void generate()
    {
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        controls().generateButton->click();
        // The run may finish within the click itself, in which case the spy already holds the
        // signal and waiting would time out.
        QVERIFY(finished.count() == 1 || finished.wait(20000));
    }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    void init()
    {
        m_home = std::make_unique<corvane::testing::TemporaryHome>();
        m_window = std::make_unique<MainWindow>(m_home->settings());
        corvane::attachMainWindowParts(*m_window);
        m_controller = corvane::generationControllerOf(*m_window);
        // With a fixed seed, each test checks the same generated list on every run.
        m_controller->setSeed(1);
        controls().ownerSurname->setText(QStringLiteral("张"));
        controls().ownerGivenName->setText(QStringLiteral("三"));
        m_window->show();
    }

    void cleanup()
    {
        // The window is destroyed before its temporary home, which holds the settings the window
        // writes when it goes away.
        m_window.reset();
        m_home.reset();
    }

    void autoModeOneFillsTheListAndRestoresTheButtons()
    {
        const auto& c = controls();
        select(c.autoOneMode, 1);
        // The 'a' is not Chinese. The run strips it and leaves 天, and every body then has 天 as its
        // second character.
        c.fixedCharacters[1]->setText(QStringLiteral("a 天"));
        generate();
        const auto& model = *m_controller->model();
        QVERIFY(model.rowCount() > 1900 && model.rowCount() <= 2000);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("公司名"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(model.index(model.rowCount() - 1, 0).data().toString(), QString::number(model.rowCount()));
        // Column 0 holds the 1-based row number and carries an icon.
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isNull());
        QCOMPARE(c.fixedCharacters[1]->text(), QStringLiteral("天"));
        for (const QString& body : column(model, corvane::BodyColumn)) QCOMPARE(body.mid(1, 1), QStringLiteral("天"));
        // No region prefix was typed in, yet the names in column 1 still begin with 苏州.
        QVERIFY(column(model, 1).first().startsWith(QStringLiteral("苏州")));

        QCOMPARE(c.generateButton->text(), QStringLiteral("生成"));
        QVERIFY(c.generateButton->isEnabled());
        QVERIFY(c.filterButton->isVisible() && c.attributesButton->isVisible());
        QVERIFY(!c.helpButton->isVisible());
        QVERIFY(!c.progressBar->isVisible());
        QVERIFY(c.resultList->isEnabled());
        QCOMPARE(c.statusPane->text(), kHint);
        // The body column exists in the model but is hidden in the view.
        QVERIFY(c.resultList->isColumnHidden(corvane::BodyColumn));
        QCOMPARE(c.resultList->columnWidth(1), 180);
        QCOMPARE(c.resultList->columnWidth(6), 60);
        // listNames is the GBK text of column 1, with every name followed by CR LF, which accounts
        // for the extra two bytes. For two names of 8 bytes each the joined text is 8+2+8 = 18
        // bytes, and listNames is 20.
        QCOMPARE(int(m_controller->listNames().size()),
                 int(corvane::toGbk(column(model, 1).join(QStringLiteral("\r\n"))).size() + 2));
        // resultBodies follows every body with CR LF, the last one included.
        QCOMPARE(corvane::toQString(m_controller->resultBodies()),
                 column(model, corvane::BodyColumn).join(QStringLiteral("\r\n")) + "\r\n");
    }

    void classicsRowsShowTheirSourceAndKeepItThroughTheRebuild()
    {
        const auto& c = controls();
        select(c.classicsMode, 0);
        // Selecting classics mode puts that mode's description in the status pane at once, before
        // any run.
        QCOMPARE(c.statusPane->text().left(5), QStringLiteral("典故取名："));
        generate();
        const auto& model = *m_controller->model();
        QCOMPARE(model.rowCount(), 2000);
        const QString tip = model.index(0, 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("「")) && tip.contains(QStringLiteral("<b>")), qPrintable(tip));
        // The chosen characters, marked in the tooltip, are the row's body.
        QString marked;
        // Splitting on the opening mark and dropping the first piece leaves one piece per marked
        // run. The text before each closing font tag is a chosen character, and the characters are
        // joined in order.
        for (const QString& piece : tip.split(QStringLiteral("<b><font color=\"#C00000\">")).mid(1))
            marked += piece.left(piece.indexOf(QStringLiteral("</font>")));
        QCOMPARE(marked, model.index(0, corvane::BodyColumn).data().toString());

        // Making a row current replaces the status text with that row's source note.
        c.resultList->setCurrentIndex(model.index(5, 1));
        QCOMPARE(c.statusPane->text(), model.index(5, 1).data(corvane::ResultListModel::SourceNoteRole).toString());
        QVERIFY(c.statusPane->text().contains(QStringLiteral("〔")));

        // The filter's survivors keep their source.
        const QString kept = model.index(3, corvane::BodyColumn).data().toString();
        const QString tipOfKept = model.index(3, 1).data(Qt::ToolTipRole).toString();
        QSignalSpy finished(m_controller, &GenerationController::runFinished);
        // After a rebuild from just this body, the single row must keep the tooltip it had before.
        QVERIFY(m_controller->rebuildResultList({corvane::toGbk(kept)}));
        QVERIFY(finished.wait(20000));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(), tipOfKept);
    }

    void anIncompleteOwnerNameIsAskedAbout()
    {
        const auto& c = controls();
        // An empty given name makes the owner name incomplete, and the Generate click asks about
        // it before any run starts.
        c.ownerGivenName->clear();
        QString seen;
        // Answering No must leave nothing running and the list empty.
        answerNextMessageBox(QMessageBox::No, [&](const QMessageBox& box) { seen = box.windowTitle() + "|" + box.text(); });
        c.generateButton->click();
        QCOMPARE(seen, QStringLiteral("询问|公司老板姓名未设置完整,是否继续？"));
        QVERIFY(!m_controller->isRunning());
        QCOMPARE(m_controller->model()->rowCount(), 0);

        select(c.autoTwoMode, 2);
        // Yes lets the run go on with the incomplete name; length item 2 then yields
        // four-character bodies.
        answerNextMessageBox(QMessageBox::Yes);
        generate();
        QVERIFY(m_controller->model()->rowCount() > 0);
        QCOMPARE(m_controller->model()->index(0, corvane::BodyColumn).data().toString().size(), 4);
    }

    // Closing the main window while a question or the combination window is
    // open: no crash, no worker left behind (one waiting for an answer is woken),
    // the inputs saved.
    void closingTheMainWindowWhileAWindowOfTheRunIsOpen_data()
    {
        QTest::addColumn<int>("open");
        // Case 0 is the owner-name question asked before a run, case 1 is the combination window,
        // and case 2 is a question the worker asks during the run because of the Latin 'Su' in the
        // region prefix.
        QTest::newRow("owner-name question") << 0;
        QTest::newRow("combination window") << 1;
        QTest::newRow("question of the worker") << 2;
    }

    void closingTheMainWindowWhileAWindowOfTheRunIsOpen()
    {
        QFETCH(int, open);
        const auto& c = controls();
        c.regionPrefix->setText(open == 2 ? QStringLiteral("Su杭州") : QStringLiteral("杭州"));
        if (open == 1) select(c.combinationMode, 0);
        if (open == 0) c.ownerGivenName->clear();
        bool closed = false;
        auto* timer = new QTimer(m_window.get());
        timer->setInterval(10);
        // The by-reference captures stay valid because this test function does not return until
        // QTRY_VERIFY has seen closed set.
        connect(timer, &QTimer::timeout, this, [&, timer] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown) return;
            timer->stop();
            QVERIFY(open == 1 ? qobject_cast<corvane::CombinationWindow*>(shown) != nullptr
                              : qobject_cast<QMessageBox*>(shown) != nullptr);
            // In case 2 the worker is blocked on the question, and closing must wake it so that no
            // background job is left behind.
            m_window->close();
            // The program quits here, which ends every open box; a test closes the box itself.
            if (QWidget* stillOpen = QApplication::activeModalWidget()) stillOpen->close();
            closed = true;
        });
        timer->start();
        c.generateButton->click();
        QTRY_VERIFY(closed);
        // Waits until the closed box has really left before the controller is checked.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!m_controller->isRunning());
        // A count of zero means the worker of the interrupted run has ended.
        QCOMPARE(corvane::liveBackgroundJobCount(), 0);
        QCOMPARE(m_controller->model()->rowCount(), 0);
        // Destroying the window first shows that the typed prefix was saved, even in case 2 where
        // it still holds the Latin letters.
        m_window.reset();
        QCOMPARE(m_home->settings().value(corvane::SettingsSection, corvane::settingKeys::RegionName, ""),
                 corvane::toGbk(open == 2 ? QStringLiteral("Su杭州") : QStringLiteral("杭州")));
    }

    void prefixQuestionIsAskedWhileTheWorkerWaits()
    {
        const auto& c = controls();
        // The worker asks whether to clear the Latin letters, which the question shows in lower
        // case. Answering Yes leaves 州 in the prefix.
        c.regionPrefix->setText(QStringLiteral("Su州"));
        select(c.autoTwoMode, 0);
        c.fixedCharacters[0]->setText(QStringLiteral("a 天"));
        QString seen;
        answerNextMessageBox(QMessageBox::Yes, [&](const QMessageBox& box) { seen = box.text(); });
        generate();
        QCOMPARE(seen, QStringLiteral("'地区前缀'内含非中文字符'su',是否清除?"));
        QCOMPARE(c.regionPrefix->text(), QStringLiteral("州"));
        QCOMPARE(c.fixedCharacters[0]->text(), QStringLiteral("a 天"));  // auto mode 2 leaves it
        QVERIFY(column(*m_controller->model(), 1).first().startsWith(QStringLiteral("州")));
    }

    void combinationRefusesFourCharacters()
    {
        const auto& c = controls();
        // A first run fills the list so the test can show that the refusal empties it.
        select(c.autoOneMode, 0);
        generate();
        QVERIFY(m_controller->model()->rowCount() > 0);
        // In combination mode, length item 2 (four characters) is refused before any run starts.
        select(c.combinationMode, 2);
        QString seen;
        answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) { seen = box.windowTitle() + "|" + box.text(); });
        c.generateButton->click();
        QCOMPARE(seen, QStringLiteral("提示|组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"));
        QCOMPARE(m_controller->model()->rowCount(), 0);
        // The buttons that work on the list go with it.
        QVERIFY(m_controller->resultBodies().empty());
        QVERIFY(!c.filterButton->isVisible() && !c.attributesButton->isVisible());
        QVERIFY(c.generateButton->isEnabled());
    }

    void combinationWindowStartsTheRunAndKeepsTheArchive()
    {
        const auto& c = controls();
        select(c.combinationMode, 0);
        QString title, initial, refusal;
        // The callback runs inside the modal loop of the Generate click, so generate returns only
        // after the window has closed and the run has finished.
        whenCombinationWindowOpens([&](corvane::CombinationWindow& window) {
            title = window.windowTitle();
            initial = window.editor()->toPlainText();
            // This text is 51 characters, one more than the window takes, so OK is refused with a
            // message box and the window stays open.
            window.editor()->setPlainText(
                QStringLiteral("美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀灿"));
            answerNextMessageBox(QMessageBox::Ok, [&](const QMessageBox& box) { refusal = box.text(); });
            window.okButton()->click();
            // The window stays open with more than 50 characters; now three characters.
            window.editor()->setPlainText(QStringLiteral("美, 达\n易。"));
            window.okButton()->click();
        });
        generate();
        QCOMPARE(title, QStringLiteral("组合模式 (将您自行输入的字进行组合产生名字)"));
        QCOMPARE(initial, QStringLiteral("美达威金誉嘉信康思晟华宏昌泰亿旭"));
        QCOMPARE(refusal, QStringLiteral("为保证正常运行,请不要输入超过50个汉字.当前字数:51"));
        QCOMPARE(column(*m_controller->model(), corvane::BodyColumn),
                 QStringList({"美达", "美易", "达美", "达易", "易美", "易达"}));
        // The archive holds the accepted characters without separators, and the next opening of
        // the window shows them.
        QCOMPARE(corvane::toQString(corvane::readCombinationArchive(m_home->settings().programDataDirectory())),
                 QStringLiteral("美达易"));
        QVERIFY(c.generateButton->isEnabled());
        QVERIFY(c.helpButton->isEnabled());

        // Reopening shows the archive; Cancel starts nothing and leaves the list and its buttons.
        const std::string bodies = m_controller->resultBodies();
        // Cancelling must start no run and leave the previous list, its bodies and the list
        // buttons as they were.
        bool cancelled = false;
        whenCombinationWindowOpens([&](corvane::CombinationWindow& window) {
            initial = window.editor()->toPlainText();
            window.cancelButton()->click();
            cancelled = true;
        });
        c.generateButton->click();
        QVERIFY(!c.generateButton->isEnabled());  // the window is open: no second run
        QTRY_VERIFY(cancelled);
        QTRY_VERIFY(c.generateButton->isEnabled());
        QCOMPARE(initial, QStringLiteral("美达易"));
        QVERIFY(!m_controller->isRunning());
        QCOMPARE(column(*m_controller->model(), corvane::BodyColumn), QStringList({"美达", "美易", "达美", "达易", "易美", "易达"}));
        QCOMPARE(m_controller->resultBodies(), bodies);
        QVERIFY(c.filterButton->isVisible() && c.attributesButton->isVisible());
    }

    void aLargeCombinationRunArrivesQuicklyAndClosingStopsIt()
    {
        const auto& c = controls();
        select(c.combinationMode, 1);
        // Fifty characters is the most the window accepts.
        const QString fifty = QStringLiteral("美达威金誉嘉信康思晟华宏昌泰亿旭瑞丰盛兴隆鑫源恒通顺安和平佳凯迪豪锐驰腾飞翔宇航星辰光明阳晨曦朗辉耀");
        whenCombinationWindowOpens([&](corvane::CombinationWindow& window) {
            window.editor()->setPlainText(fifty);
            window.okButton()->click();
        });
        QElapsedTimer clock;
        clock.start();
        generate();
        // Length item 1 gives three-character bodies, so 50×49×48 = 117600 ordered triples of
        // distinct characters.
        QCOMPARE(m_controller->model()->rowCount(), 117600);
        qInfo("117,600 rows shown after %lld ms", static_cast<long long>(clock.elapsed()));
        QCOMPARE(c.statusPane->text(), kHint);

        // Start the same run again and close the window straight away.
        whenCombinationWindowOpens([&](corvane::CombinationWindow& window) { window.okButton()->click(); });
        c.generateButton->click();
        QTRY_VERIFY(!m_controller->combinationWindow());
        // The run may already be over by the time the window is gone, hence the either-or check.
        QVERIFY(m_controller->isRunning() || m_controller->model()->rowCount() == 117600);
        clock.restart();
        // Closing must stop a running worker well within two seconds rather than wait for the
        // large run to finish.
        m_window->close();
        QVERIFY(!m_controller->isRunning());
        QVERIFY(clock.elapsed() < 2000);
    }
};

// QTest runs init and cleanup around each test slot, so every test starts from a new home and main
// window.
QTEST_MAIN(GenerationWindowTest)
#include "GenerationWindowTest.moc"
