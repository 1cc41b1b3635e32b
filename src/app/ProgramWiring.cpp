#include "app/ProgramWiring.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "balance/gui/BalanceWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/QtText.h"
#include "shell/Settings.h"
#include "shell/gui/MainWindow.h"
#include "tools/ToolTexts.h"
#include "tools/gui/CharacterQueryWindow.h"
#include "tools/gui/FavouritesWindow.h"
#include "tools/gui/NameViewerWindow.h"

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
    QObject::connect(menu, &ResultListMenu::favouritesAdditionRequested, &window,
                     [&window](const QString& regionPrefix, const QString& industrySuffix, const QString& body) {
                         const FavouritesList list(programDataDirectory(), toGbk(industrySuffix), toGbk(regionPrefix));
                         if (addFavourite(list, toGbk(body), &window) == AddOutcome::Added)
                             window.showStatusText(ResultListMenu::favouriteAddedStatus(body));
                     });
}

// The favourites of the prefix and suffix the main window's boxes hold when the list is used.
FavouritesSource favouritesOf(const MainWindow& window)
{
    return [&window] {
        const GenerationRequest inputs = window.generationRequest();
        return FavouritesList(programDataDirectory(), inputs.industrySuffix, inputs.regionPrefix);
    };
}

// The name viewer behind the button "查看各名称属性", over the present result list.
void attachNameViewer(MainWindow& window)
{
    QObject::connect(window.controls().attributesButton, &QPushButton::clicked, &window, [&window] {
        NameViewerSources sources;
        sources.directory = programDataDirectory();
        sources.resultBodies = [&window] {
            const GenerationController* run = generationControllerOf(window);
            return run ? run->resultBodies() : std::string();
        };
        sources.favourites = favouritesOf(window);
        // The dictionary window attaches to NameViewerWindow::dictionaryRequested here.
        openNameViewer(sources, &window);
    });
}

// Until the menu bar is built in full: the character query and the favourites window.
void attachToolMenus(MainWindow& window)
{
    QMenu* other = window.menuBar()->addMenu(QStringLiteral("[&P]其他功能"));
    for (QueryKind kind : {QueryKind::Element, QueryKind::SimplifiedStrokes, QueryKind::KangxiStrokes, QueryKind::Pinyin}) {
        QAction* item = other->addAction(toQString(tools::kQueryPageCaptions[static_cast<std::size_t>(kind)]));
        QObject::connect(item, &QAction::triggered, &window, [&window, kind] { openCharacterQuery(kind, &window); });
    }
    QMenu* quick = window.menuBar()->addMenu(QStringLiteral("[&C]快速菜单"));
    QAction* favourites = quick->addAction(toQString(tools::kFavouritesTitle));
    // The dictionary window attaches to FavouritesWindow::dictionaryRequested here.
    QObject::connect(favourites, &QAction::triggered, &window,
                     [&window] { openFavouritesWindow(favouritesOf(window), &window); });
}

}  // namespace

void attachMainWindowParts(MainWindow& window)
{
    attachGenerationRun(window);
    attachResultListMenu(window);
    attachNameViewer(window);
    attachToolMenus(window);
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
