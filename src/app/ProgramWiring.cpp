#include "app/ProgramWiring.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "balance/gui/BalanceWindow.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
#include "gui/QtText.h"
#include "online/gui/AlmanacPages.h"
#include "shell/Settings.h"
#include "shell/gui/MainWindow.h"

namespace corvane {
namespace {

const QString kGenerationControllerName = QStringLiteral("generationController");

void attachGenerationRun(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    auto* run = new GenerationController(programDataDirectory(), &window);
    run->setObjectName(kGenerationControllerName);
    controls.resultList->setModel(run->model());
    ResultListModel::configureView(*controls.resultList);

    QObject::connect(controls.generateButton, &QPushButton::clicked, run,
                     [run, &window] { run->startGeneration(window.generationRequest()); });
    QObject::connect(&window, &MainWindow::shuttingDown, run, &GenerationController::stop);

    QObject::connect(run, &GenerationController::ownerNameWanted, &window, &MainWindow::focusOwnerName);
    QObject::connect(run, &GenerationController::combinationWindowShown, &window,
                     &MainWindow::showCombinationWindowOpen);
    QObject::connect(run, &GenerationController::runStarted, &window, &MainWindow::showRunStarted);
    QObject::connect(run, &GenerationController::fixedCharactersCleaned, &window,
                     &MainWindow::showCleanedFixedCharacters);
    QObject::connect(run, &GenerationController::regionPrefixCleaned, &window, &MainWindow::showCleanedRegionPrefix);
    QObject::connect(run, &GenerationController::industrySuffixCleaned, &window,
                     &MainWindow::showCleanedIndustrySuffix);
    QObject::connect(run, &GenerationController::listReset, &window, &MainWindow::showEmptiedList);
    QObject::connect(run, &GenerationController::progressChanged, &window, &MainWindow::showProgress);
    QObject::connect(run, &GenerationController::captionChanged, &window, &MainWindow::showGenerateCaption);
    QObject::connect(run, &GenerationController::statusChanged, &window, &MainWindow::showStatusText);
    QObject::connect(run, &GenerationController::runFinished, &window, &MainWindow::showRunFinished);
}

// A double click on a row rates its name: the prefix and suffix as the main
// window's boxes hold them now, the body from the row's hidden column.
void attachEvaluationOpener(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    QObject::connect(controls.resultList, &QTableView::doubleClicked, &window, [&window](const QModelIndex& index) {
        const GenerationController* run = generationControllerOf(window);
        if (!run || !index.isValid() || index.row() >= run->model()->rowCount()) return;
        const CandidateName& row = run->model()->candidate(index.row());
        if (row.fullName().empty()) return;
        const MainWindowControls& c = window.controls();
        openEvaluationWindow(toGbk(c.regionPrefix->text()), std::string(row.body()), toGbk(c.industrySuffix->text()),
                             &window);
    });
}

// The almanac entries, until the menu bar takes them into its own "民俗知识".
void attachAlmanacMenu(MainWindow& window)
{
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("[&M]民俗知识"));
    menu->setObjectName(QStringLiteral("folkKnowledgeMenu"));
    QObject::connect(menu->addAction(QStringLiteral("历史上的今天")), &QAction::triggered, &window,
                     [&window] { openHistoryOfToday(&window); });
    QObject::connect(menu->addAction(QStringLiteral("黄道吉日")), &QAction::triggered, &window,
                     [&window] { openAuspiciousDays(&window); });
    QObject::connect(menu->addAction(QStringLiteral("万年历")), &QAction::triggered, &window,
                     [&window] { openPerpetualCalendar(&window); });
}

}  // namespace

void attachMainWindowParts(MainWindow& window)
{
    attachGenerationRun(window);
    attachEvaluationOpener(window);
    attachAlmanacMenu(window);
    QObject::connect(&window, &MainWindow::fiveElementPictureClicked, &window,
                     [&window] { openBalanceWindow(window.ownerInputs(), &window); });
}

GenerationController* generationControllerOf(const MainWindow& window)
{
    return window.findChild<GenerationController*>(kGenerationControllerName, Qt::FindDirectChildrenOnly);
}

}  // namespace corvane
