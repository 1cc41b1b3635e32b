#include "app/ProgramWiring.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/HelpText.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "balance/gui/BalanceWindow.h"
#include "classics/ClassicSource.h"
#include "content/ContentService.h"
#include "content/RegistrySetting.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "generation/ExclusionList.h"
#include "generation/ResultListActions.h"
#include "generation/gui/FilterWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "online/gui/DictionaryWindow.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "online/gui/LineMenu.h"
#include "online/gui/StartUpProbe.h"
#include "online/gui/UpdateOffer.h"
#include "shell/SettingsStore.h"
#include "shell/gui/MainWindow.h"
#include "tools/ToolTexts.h"
#include "tools/gui/FavouritesWindow.h"
#include "tools/gui/NameViewerWindow.h"

namespace corvane {
namespace {

const QString kGenerationControllerName = QStringLiteral("generationController");
const QString kResultListMenuName = QStringLiteral("resultListMenu");
// The main window's property that keeps the last dictionary link's character.
constexpr char kLastDictionaryCharacter[] = "lastDictionaryCharacter";

void attachGenerationRun(MainWindow& window)
{
    const MainWindowControls& controls = window.controls();
    // The user's exclusion list: made at the first start, with its explanation and no entries.
    const std::string directory = window.settings().programDataDirectory();
    ensureExclusionFile(directory);
    auto* run = new GenerationController(directory, &window);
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
    QObject::connect(run, &GenerationController::listEmptied, &window, &MainWindow::hideResultButtons);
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
    auto* menu = new ResultListMenu(*controls.resultList, *run, window.settings().programDataDirectory());
    menu->setObjectName(kResultListMenuName);
    QObject::connect(menu, &ResultListMenu::statusTextChanged, &window, &MainWindow::showStatusText);
    QObject::connect(menu, &ResultListMenu::fixedCharacterTaken, &window, [&window](int box, const QString& character) {
        window.controls().fixedCharacters[static_cast<std::size_t>(box - 1)]->setText(character);
    });
    QObject::connect(menu, &ResultListMenu::favouritesAdditionRequested, &window,
                     [&window](const QString& regionPrefix, const QString& industrySuffix, const QString& body) {
                         const FavouritesList list(window.settings().programDataDirectory(), toGbk(industrySuffix),
                                                   toGbk(regionPrefix));
                         if (addFavourite(list, toGbk(body), &window) == AddOutcome::Added)
                             window.showStatusText(ResultListMenu::favouriteAddedStatus(body));
                     });
    QObject::connect(menu, &ResultListMenu::duplicateQueryRequested, &window,
                     [&window](const QString& body) { openDuplicateQuery(body, &window); });
}

// The favourites of the prefix and suffix the main window's boxes hold when the list is used.
FavouritesSource favouritesOf(const MainWindow& window)
{
    return [&window] {
        const GenerationRequest inputs = window.generationRequest();
        return FavouritesList(window.settings().programDataDirectory(), inputs.industrySuffix, inputs.regionPrefix);
    };
}

// A character link in a tools window opens the dictionary window on that character.
template <typename Window>
void connectDictionary(Window* source, void (Window::*requested)(const QByteArray&), MainWindow& window)
{
    QObject::connect(source, requested, &window, [&window](const QByteArray& gbkCharacter) {
        openDictionaryForLink(window, gbkCharacter.toStdString());
    });
}

// The name viewer behind the button "查看各名称属性", over the present result list in the order it shows.
void attachNameViewer(MainWindow& window)
{
    QObject::connect(window.controls().attributesButton, &QPushButton::clicked, &window, [&window] {
        NameViewerSources sources;
        sources.directory = window.settings().programDataDirectory();
        sources.resultBodies = [&window] {
            const GenerationController* run = generationControllerOf(window);
            return run ? run->model()->shownLines(BodyColumn) : std::string();
        };
        sources.favourites = favouritesOf(window);
        bool created = false;
        NameViewerWindow* viewer = openNameViewer(sources, &window, &created);
        if (created) connectDictionary(viewer, &NameViewerWindow::dictionaryRequested, window);
    });
}

// "从结果里筛选": the filter window over the present result list; its survivors
// are rebuilt into the list on the run's worker.
void attachFilterWindow(MainWindow& window)
{
    QObject::connect(window.controls().filterButton, &QPushButton::clicked, &window, [&window] {
        GenerationController* run = generationControllerOf(window);
        if (!run || run->isRunning()) return;
        const GenerationRequest inputs = window.generationRequest();
        FilterAvailability availability;
        availability.nameLengthItem = inputs.nameLength - 2;
        for (std::size_t p = 0; p < availability.fixedPositions.size(); ++p)
            availability.fixedPositions[p] = !inputs.fixedChars[p].empty();
        auto* filter = new FilterWindow(availability, run->resultBodies(), &window);
        filter->setObjectName(QStringLiteral("filterWindow"));
        filter->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(filter, &FilterWindow::filtered, run, [run](const std::string& survivors) {
            run->rebuildResultList(splitFilteredBodies(survivors));
        });
        filter->open();
    });
}

// A double click on a row, or the menu's evaluate item, rates its name in the evaluation window.
void attachEvaluationOpener(MainWindow& window)
{
    QObject::connect(resultListMenuOf(window), &ResultListMenu::evaluationRequested, &window,
                     [&window](const QString& prefix, const QString& body, const QString& suffix) {
                         std::optional<ClassicSource> source = generationControllerOf(window)->classicSourceOf(toGbk(body));
                         openEvaluationWindow(toGbk(prefix), toGbk(body), toGbk(suffix),
                                              window.settings().programDataDirectory(), &window,
                                              source ? classicSourceHtml(ClassicLines::builtIn(), *source) : std::string());
                     });
}

// The program ends one second after handing over to the updater: the end timer
// quits the event loop and the main window's shutDown saves the inputs as it is
// destroyed, as on any other end of the program.
constexpr int kEndDelayMilliseconds = 1000;

// Starts the built-in content service (line 1 unless the settings name another
// line 1), then the line probe; when it has decided, the menu shows the line in
// use and the update check of the start runs. Line 1 is the service this
// process started, never a server found on its port.
void startContentServerProbe(MainWindow& window, LineMenu& lineMenu, UpdateOffer& updates, int servicePort)
{
    const ContentLines lines = readContentLines(window.settings(), startLocalContentService(servicePort));
    setContentBase(lines.urls[0]);
    lineMenu.setLines(lines);
    auto* probe = new StartUpProbe(lines, window.settings(), &window);
    QObject::connect(probe, &StartUpProbe::lineDecided, &lineMenu, [probe, &lineMenu](int lineNumber) {
        lineMenu.showLineInUse(lineNumber);
        lineMenu.setVersionTextLength(probe->decision()->versionText.size());
    });
    QObject::connect(probe, &StartUpProbe::versionFileRead, &updates,
                     [probe, &updates] { updates.checkAtStart(probe->versionValues()); });
    // A probe still waiting for a line ends with the program's close.
    QObject::connect(&window, &MainWindow::shuttingDown, probe, &StartUpProbe::stop);
    probe->start();
}

// The content-server lines and the update check: the menus show them, the
// start-up tasks run the probe and the check of the start.
void attachOnlineParts(MainWindow& window, const MainWindowPartsOptions& options)
{
    auto* lineMenu = new LineMenu(readContentLines(window.settings(), contentBase()), window.settings(), &window);
    auto* updates = new UpdateOffer(&window);
    QObject::connect(updates, &UpdateOffer::handedOver, &window, [&window] {
        window.hide();
        window.controls().endTimer->start(kEndDelayMilliseconds);
    });

    if (options.contentServerProbe)
        QObject::connect(&window, &MainWindow::startUpTasksDue, lineMenu,
                         [&window, lineMenu, updates, port = options.contentServicePort] {
                             startContentServerProbe(window, *lineMenu, *updates, port);
                         });
}

// The menu bar, the toolbar and the help button; attached after the parts they open.
void attachMenusAndToolbar(MainWindow& window)
{
    MainMenuOpeners openers;
    openers.favourites = [&window] {
        bool created = false;
        FavouritesWindow* list = openFavouritesWindow(favouritesOf(window), &window, &created);
        if (created) connectDictionary(list, &FavouritesWindow::dictionaryRequested, window);
    };
    openers.balance = [&window] { openBalanceWindow(window.ownerInputs(), &window); };
    openers.updateCheck = [&window] {
        const StartUpProbe* probe = startUpProbeOf(window);
        if (UpdateOffer* updates = updateOfferOf(window))
            updates->checkOnDemand(probe ? probe->versionValues() : VersionFileValues{});
    };
    if (LineMenu* lines = lineMenuOf(window)) openers.lineMenu = lines->menu();
    new MainMenu(window, std::move(openers));
    new MainToolbar(window);
    QObject::connect(window.controls().helpButton, &QPushButton::clicked, &window, [&window] { showHelpText(&window); });
    QObject::connect(&window, &MainWindow::fiveElementPictureClicked, &window,
                     [&window] { openBalanceWindow(window.ownerInputs(), &window); });
}

}  // namespace

void attachMainWindowParts(MainWindow& window, const MainWindowPartsOptions& options)
{
    // The built-in content service answers duplicate-name queries from the registry the settings name.
    applyRegistrySetting(window.settings());
    setRegistryFileChooser([&window](const std::string& path) { chooseRegistryFile(window.settings(), path); });
    attachGenerationRun(window);
    attachResultListMenu(window);
    attachFilterWindow(window);
    attachEvaluationOpener(window);
    attachOnlineParts(window, options);
    attachNameViewer(window);
    attachMenusAndToolbar(window);
}

DictionaryWindow* openDictionaryForLink(MainWindow& window, const std::string& gbkCharacter)
{
    window.setProperty(kLastDictionaryCharacter, QByteArray::fromStdString(gbkCharacter));
    return openDictionaryWindow(gbkCharacter, &window);
}

DictionaryWindow* openDictionaryAgain(MainWindow& window)
{
    return openDictionaryWindow(window.property(kLastDictionaryCharacter).toByteArray().toStdString(), &window);
}

GenerationController* generationControllerOf(const MainWindow& window)
{
    return window.findChild<GenerationController*>(kGenerationControllerName, Qt::FindDirectChildrenOnly);
}

LineMenu* lineMenuOf(const MainWindow& window)
{
    return window.findChild<LineMenu*>(QStringLiteral("lineMenu"), Qt::FindDirectChildrenOnly);
}

StartUpProbe* startUpProbeOf(const MainWindow& window)
{
    return window.findChild<StartUpProbe*>(QStringLiteral("startUpProbe"), Qt::FindDirectChildrenOnly);
}

UpdateOffer* updateOfferOf(const MainWindow& window)
{
    return window.findChild<UpdateOffer*>(QStringLiteral("updateOffer"), Qt::FindDirectChildrenOnly);
}

ResultListMenu* resultListMenuOf(const MainWindow& window)
{
    return window.controls().resultList->findChild<ResultListMenu*>(kResultListMenuName, Qt::FindDirectChildrenOnly);
}

}  // namespace corvane
