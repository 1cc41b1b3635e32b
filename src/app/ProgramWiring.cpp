#include "app/ProgramWiring.h"

#include <QPushButton>
#include <QTableView>

#include "balance/gui/BalanceWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListModel.h"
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

}  // namespace

void attachMainWindowParts(MainWindow& window)
{
    attachGenerationRun(window);
    QObject::connect(&window, &MainWindow::fiveElementPictureClicked, &window,
                     [&window] { openBalanceWindow(window.ownerInputs(), &window); });
}

GenerationController* generationControllerOf(const MainWindow& window)
{
    return window.findChild<GenerationController*>(kGenerationControllerName, Qt::FindDirectChildrenOnly);
}

}  // namespace corvane
