#include "app/ProgramWiring.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "balance/gui/BalanceWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "online/RegistrySetting.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "shell/Settings.h"
#include "shell/gui/MainWindow.h"

namespace corvane {
namespace {

const QString kGenerationControllerName = QStringLiteral("generationController");
const QString kResultListMenuName = QStringLiteral("resultListMenu");

void attachGenerationRun(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    auto* run = new GenerationController(programDataDirectory(), &window);
    run->setObjectName(kGenerationControllerName);
    controls.resultList->setModel(run->model());
    ResultListModel::configureView(*controls.resultList);
    run->setInputReader([&window] { return window.generationRequest(); });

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
    QObject::connect(run, &GenerationController::rebuildStarted, &window, &MainWindow::showRebuildStarted);
}

// The result list's menu and double click. The evaluation, duplicate-query and
// favourites windows attach to its signals where they are built.
void attachResultListMenu(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    GenerationController* run = generationControllerOf(window);
    auto* menu = new ResultListMenu(*controls.resultList, *run, programDataDirectory());
    menu->setObjectName(kResultListMenuName);
    QObject::connect(menu, &ResultListMenu::statusTextChanged, &window, &MainWindow::showStatusText);
    QObject::connect(menu, &ResultListMenu::fixedCharacterTaken, &window, [&window](int box, const QString& character) {
        window.controls().fixedCharacters[static_cast<std::size_t>(box - 1)]->setText(character);
    });
    QObject::connect(menu, &ResultListMenu::duplicateQueryRequested, &window,
                     [&window](const QString& body) { openDuplicateQuery(body, &window); });
}

}  // namespace

void attachMainWindowParts(MainWindow& window)
{
    // The built-in content service answers duplicate-name queries from the registry the settings name.
    applyRegistrySetting();
    attachGenerationRun(window);
    attachResultListMenu(window);
    QObject::connect(&window, &MainWindow::fiveElementPictureClicked, &window,
                     [&window] { openBalanceWindow(window.ownerInputs(), &window); });
}

GenerationController* generationControllerOf(const MainWindow& window)
{
    return window.findChild<GenerationController*>(kGenerationControllerName, Qt::FindDirectChildrenOnly);
}

ResultListMenu* resultListMenuOf(const MainWindow& window)
{
    return window.controls().resultList->findChild<ResultListMenu*>(kResultListMenuName, Qt::FindDirectChildrenOnly);
}

}  // namespace corvane
