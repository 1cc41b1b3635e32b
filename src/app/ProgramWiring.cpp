#include "app/ProgramWiring.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "balance/gui/BalanceWindow.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "generation/gui/GenerationController.h"
#include "generation/gui/ResultListMenu.h"
#include "generation/gui/ResultListModel.h"
#include "gui/QtText.h"
#include "online/gui/AlmanacPages.h"
#include "online/gui/ArticleViewer.h"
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
}

// A double click on a row, or the menu's evaluate item, rates its name in the evaluation window.
void attachEvaluationOpener(MainWindow& window)
{
    QObject::connect(resultListMenuOf(window), &ResultListMenu::evaluationRequested, &window,
                     [&window](const QString& prefix, const QString& body, const QString& suffix) {
                         openEvaluationWindow(toGbk(prefix), toGbk(body), toGbk(suffix), &window);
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

// Until the full menu bar is built: the naming articles under a menu of their own.
void attachDocumentMenu(MainWindow& window)
{
    QMenu* documents = window.menuBar()->addMenu(QStringLiteral("相关文档"));
    documents->setObjectName(QStringLiteral("documentMenu"));
    QAction* articles = documents->addAction(QStringLiteral("公司取名文章大全"));
    articles->setObjectName(QStringLiteral("namingArticlesAction"));
    QObject::connect(articles, &QAction::triggered, &window, [&window] { openArticleViewer(&window); });
}

}  // namespace

void attachMainWindowParts(MainWindow& window)
{
    attachGenerationRun(window);
    attachResultListMenu(window);
    attachEvaluationOpener(window);
    attachAlmanacMenu(window);
    attachDocumentMenu(window);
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
