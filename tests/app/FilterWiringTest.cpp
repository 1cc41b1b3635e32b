/*
 * Drives the filter window the way the program wires it to the main window's result list. The
 * generation controller rebuilds the list from four GBK bodies. Each round then clicks the filter
 * button, finds the FilterWindow child, types a character on its fourth page and presses OK, which
 * runs another rebuild. Each round waits for runFinished and for the filter window to go away
 * before the next one starts, so the second round filters the survivors of the first.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "app/ProgramWiring.h"
#include "generation/gui/FilterWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
#include "gui/ApplicationSetup.h"
#include "gui/QtText.h"
#include "shell/TemporaryHome.h"
#include "shell/gui/MainWindow.h"

using corvane::FilterWindow;

// The filter window as the program wires it to the main window's result list.
class FilterWiringTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { corvane::prepareApplicationEnvironment(); }

private slots:
    void initTestCase() { corvane::setUpApplication(*qApp); }

    // From the main window: the survivors replace the list; filtering again narrows it.
    void theMainWindowsButtonFiltersAndRebuildsTheList()
    {
        corvane::testing::TemporaryHome home;
        corvane::MainWindow window(home.settings());
        corvane::attachMainWindowParts(window);
        corvane::GenerationController* run = corvane::generationControllerOf(window);
        window.controls().ownerSurname->setText(QStringLiteral("张"));
        window.controls().ownerGivenName->setText(QStringLiteral("三"));
        window.show();
        QSignalSpy finished(run, &corvane::GenerationController::runFinished);
        // The controller takes GBK strings, so each body is converted. The expected final survivor
        // 达天 is the only one of the four bodies that holds both characters typed in the two rounds
        // below.
        QVERIFY(run->rebuildResultList({corvane::toGbk(QStringLiteral("美达")), corvane::toGbk(QStringLiteral("天水")),
                                        corvane::toGbk(QStringLiteral("达天")), corvane::toGbk(QStringLiteral("金田"))}));
        QVERIFY(finished.wait(20000));
        window.controls().filterButton->show();

        for (const QString& text : {QStringLiteral("达"), QStringLiteral("天")}) {
            window.controls().filterButton->click();
            FilterWindow* filter = nullptr;
            QTRY_VERIFY((filter = window.findChild<FilterWindow*>()) != nullptr);
            // Page index 3 is the page whose line edit takes the characters; findChild returns the
            // first QLineEdit on it.
            filter->pages()->setCurrentIndex(3);
            filter->pages()->widget(3)->findChild<QLineEdit*>()->setText(text);
            // The spy is cleared before OK so that the count check below sees only this round's
            // signal.
            finished.clear();
            filter->okButton()->click();
            // The run may already have finished inside the click, in which case the spy holds the
            // signal and waiting would time out.
            QVERIFY(finished.count() == 1 || finished.wait(20000));
            // Waiting for the old filter window to leave keeps the next round's findChild from
            // returning it again.
            QTRY_VERIFY(window.findChild<FilterWindow*>() == nullptr);
        }
        QCOMPARE(run->model()->rowCount(), 1);
        QCOMPARE(corvane::toQString(std::string(run->model()->candidate(0).body())), QStringLiteral("达天"));
        QVERIFY(window.controls().resultList->isEnabled());
    }
};

QTEST_MAIN(FilterWiringTest)
#include "FilterWiringTest.moc"
