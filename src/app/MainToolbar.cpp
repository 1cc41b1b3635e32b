#include "app/MainToolbar.h"

#include <QAction>
#include <QLineEdit>
#include <array>

#include "app/HelpText.h"
#include "app/ProgramWiring.h"
#include "evaluation/gui/EvaluationWindow.h"
#include "gui/Pictures.h"
#include "gui/QtText.h"
#include "online/gui/AlmanacPages.h"
#include "online/gui/DictionaryWindow.h"
#include "online/gui/DocumentsWindow.h"
#include "online/gui/DuplicateQueryWindow.h"
#include "shell/SettingsStore.h"
#include "shell/gui/MainWindow.h"

namespace corvane {
namespace {

struct ToolbarButton {
    const char16_t* caption;
    const char* picture;
};

const std::array<ToolbarButton, 7> kButtons = {{
    {u"公司取名", ":/pictures/toolbar-help.png"},
    {u"名称测算", ":/pictures/toolbar-evaluate.png"},
    {u"重名查询", ":/pictures/toolbar-duplicates.png"},
    {u"新华字典", ":/pictures/toolbar-dictionary.png"},
    {u"开张吉日", ":/pictures/toolbar-opening-days.png"},
    {u"常用文档", ":/pictures/toolbar-documents.png"},
    {u"退出", ":/pictures/toolbar-quit.png"},
}};

}  // namespace

MainToolbar::MainToolbar(MainWindow& window) : QToolBar(&window), m_window(window)
{
    registerPictures();
    setObjectName(QStringLiteral("mainToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    toggleViewAction()->setEnabled(false);
    for (const ToolbarButton& button : kButtons) {
        const QString caption = QString::fromUtf16(button.caption);
        QAction* action = addAction(QIcon(QString::fromLatin1(button.picture)), caption);
        connect(action, &QAction::triggered, this, [this, caption] { onToolbarButton(caption); });
    }
    window.addToolBar(Qt::TopToolBarArea, this);
}

void MainToolbar::onToolbarButton(const QString& caption)
{
    MainWindow* window = &m_window;
    if (caption == QString::fromUtf16(kButtons[0].caption)) {
        showHelpText(window);
    } else if (caption == QString::fromUtf16(kButtons[1].caption)) {
        const MainWindowControls& controls = window->controls();
        openEvaluationWindow(toGbk(controls.regionPrefix->text()), std::string(),
                             toGbk(controls.industrySuffix->text()), window->settings().programDataDirectory(), window);
    } else if (caption == QString::fromUtf16(kButtons[2].caption)) {
        openDuplicateQueryFromToolbar(window);
    } else if (caption == QString::fromUtf16(kButtons[3].caption)) {
        openDictionaryAgain(*window);
    } else if (caption == QString::fromUtf16(kButtons[4].caption)) {
        openOpeningDays(window);
    } else if (caption == QString::fromUtf16(kButtons[5].caption)) {
        openDocumentsWindow(window);
    } else if (caption == QString::fromUtf16(kButtons[6].caption)) {
        window->close();
    }
}

}  // namespace corvane
