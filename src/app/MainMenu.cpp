/*
 * Builds the six menus on the main window's menu bar and connects each item to what it opens.
 * Targets include content-server pages through articleAddress and openPage, windows such as the
 * contact dialog and the character queries, outside programs and sites, and the openers handed in
 * by the program's wiring. The constructor calls the add steps in order, and the menu bar shows
 * the menus in that order. Every connection uses this object or the window as its context, so it
 * ends when that object is destroyed.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "app/ArticleEntries.h"
#include "app/ContactWindow.h"
#include "app/HelpText.h"
#include "app/SystemPrograms.h"
#include "gui/LinkOpener.h"
#include "gui/QtText.h"
#include "online/UpdateCheck.h"
#include "online/gui/AlmanacPages.h"
#include "online/gui/ArticleViewer.h"
#include "online/gui/PageWindow.h"
#include "shell/gui/MainWindow.h"
#include "tools/ToolTexts.h"
#include "tools/gui/CharacterQueryWindow.h"

namespace corvane {

// The trademark office belongs to the national intellectual-property
// administration now, no longer to the former administration for industry and commerce.
const std::string_view kTrademarkQuestion =
    "你将访问的是：国家知识产权局[商标局]主办的商标在线查询网站\r\n\r\n"
    "查询方法：1.选择[商标综合查询]，2.[商标名称]填写您要查询的商标并选择'包含'\r\n\r\n"
    "提示：能查询到的商标，并不表示已被注册了，建议点进去看看状态，有的商标是无效状态\r\n\r\n"
    "【注意】：公司名称与商标是两个概念，不要混淆。";
// Opened only after a Yes in askAndOpenTrademarkSearch; QString::fromLatin1 suffices because the
// address is plain ASCII.
const char* const kTrademarkSearchUrl = "https://sbj.cnipa.gov.cn/sbj/sbcx/";

void askAndOpenTrademarkSearch(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("是否打开查询网站？"), toQString(kTrademarkQuestion),
                    QMessageBox::Yes | QMessageBox::No, parent);
    if (box.exec() == QMessageBox::Yes)
        openOutsideUrl(parent, QString::fromLatin1(kTrademarkSearchUrl), QStringLiteral("商标在线查询网站"));
}

// The window becomes this object's QObject parent, so destroying the window deletes the menu
// object and ends its connections.
MainMenu::MainMenu(MainWindow& window, MainMenuOpeners openers)
    : QObject(&window), m_window(window), m_openers(std::move(openers))
{
    setObjectName(QStringLiteral("mainMenu"));
    addQuickMenu();
    addDocumentMenu();
    addFolkKnowledgeMenu();
    addFortuneMenu();
    addOtherMenu();
    addHelpMenu();
}

QMenu* MainMenu::addMenu(const QString& caption, const QString& name)
{
    QMenu* menu = m_window.menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// The lambda keeps the string_views by value, so the data they point at must outlive the menu;
// every caller passes views into the static tables of ArticleEntries. The address is built when
// the item is triggered, not when it is added.
void MainMenu::addArticleItem(QMenu& menu, const QString& caption, std::string_view title, std::string_view folder,
                              std::string_view file)
{
    QWidget* parent = &m_window;
    connect(menu.addAction(caption), &QAction::triggered, this,
            [parent, title, folder, file] { openPage(title, articleAddress(folder, file), parent); });
}

void MainMenu::addQuickMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&C]快速菜单"), QStringLiteral("quickMenu"));
    MainWindow* window = &m_window;
    connect(menu->addAction(QStringLiteral("公司取名")), &QAction::triggered, this, [window] { showHelpText(window); });
    // favourites, balance and updateCheck are called only when their item is triggered; an empty
    // std::function at that point throws std::bad_function_call.
    connect(menu->addAction(toQString(tools::kFavouritesTitle)), &QAction::triggered, this,
            [this] { m_openers.favourites(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("五行平衡取名法")), &QAction::triggered, this, [this] { m_openers.balance(); });
    menu->addSeparator();
    // Connected to the window's close slot, with the window as context, so exiting goes through
    // the window's normal closing.
    connect(menu->addAction(QStringLiteral("退出")), &QAction::triggered, window, &QWidget::close);
}

void MainMenu::addDocumentMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&D]相关文档"), QStringLiteral("documentMenu"));
    for (const ArticleEntry& entry : documentArticles())
        addArticleItem(*menu, toQString(entry.title), entry.title, kDocumentFolder, entry.file);
    menu->addSeparator();
    QAction* articles = menu->addAction(QStringLiteral("公司取名文章大全"));
    articles->setObjectName(QStringLiteral("namingArticlesAction"));
    MainWindow* window = &m_window;
    // The viewer receives the window's settings each time the item is triggered.
    connect(articles, &QAction::triggered, this, [window] { openArticleViewer(window->settings(), window); });
    menu->addSeparator();
    // The item shows kMoreDownloadsCaption, while the page opens under the entry's own title.
    addArticleItem(*menu, toQString(kMoreDownloadsCaption), kMoreDownloadsArticle.title, kDocumentFolder,
                   kMoreDownloadsArticle.file);
}

void MainMenu::addFolkKnowledgeMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&M]民俗知识"), QStringLiteral("folkKnowledgeMenu"));
    for (const ArticleEntry& entry : folkArticles())
        addArticleItem(*menu, toQString(entry.title), entry.title, kDocumentFolder, entry.file);
    menu->addSeparator();
    MainWindow* window = &m_window;
    connect(menu->addAction(QStringLiteral("历史上的今天")), &QAction::triggered, this,
            [window] { openHistoryOfToday(window); });
    connect(menu->addAction(QStringLiteral("黄道吉日")), &QAction::triggered, this,
            [window] { openAuspiciousDays(window); });
    connect(menu->addAction(QStringLiteral("万年历")), &QAction::triggered, this,
            [window] { openPerpetualCalendar(window); });
}

void MainMenu::addFortuneMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&Z]占卜算命"), QStringLiteral("fortuneMenu"));
    for (const ArticleSubmenu& submenu : fortuneSubmenus()) {
        // Submenu captions come from fortuneSubmenus; unlike the top-level menus, the submenus get
        // no object names.
        QMenu* items = menu->addMenu(toQString(submenu.caption));
        for (const ArticleEntry& entry : submenu.entries)
            addArticleItem(*items, toQString(entry.title), entry.title, kFortuneFolder, entry.file);
    }
}

void MainMenu::addOtherMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&P]其他功能"), QStringLiteral("otherMenu"));
    MainWindow* window = &m_window;
    for (QueryKind kind : {QueryKind::Element, QueryKind::SimplifiedStrokes, QueryKind::KangxiStrokes, QueryKind::Pinyin}) {
        // The caption is looked up by the enum's numeric value, so kQueryPageCaptions must follow
        // the order of QueryKind.
        QAction* item = menu->addAction(toQString(tools::kQueryPageCaptions[static_cast<std::size_t>(kind)]));
        connect(item, &QAction::triggered, this, [window, kind] { openCharacterQuery(kind, window); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("商标在线查询")), &QAction::triggered, this,
            [window] { askAndOpenTrademarkSearch(window); });
    menu->addSeparator();
    QMenu* settings = menu->addMenu(QStringLiteral("软件设置"));
    settings->setObjectName(QStringLiteral("settingsMenu"));
    // Without a line menu, the settings submenu stays empty.
    if (m_openers.lineMenu) settings->addMenu(m_openers.lineMenu);
    connect(menu->addAction(QStringLiteral("计算器")), &QAction::triggered, this, [window] { startCalculator(window); });
    connect(menu->addAction(QStringLiteral("记事本")), &QAction::triggered, this, [window] { startTextEditor(window); });
}

void MainMenu::addHelpMenu()
{
    QMenu* menu = addMenu(QStringLiteral("[&H]帮助"), QStringLiteral("helpMenu"));
    MainWindow* window = &m_window;
    connect(menu->addAction(QStringLiteral("联系客服")), &QAction::triggered, this,
            [window] { openContactWindow(window); });
    QAction* update = menu->addAction(toQString(kUpdateMenuItem));
    update->setObjectName(QStringLiteral("updateMenuItem"));
    connect(update, &QAction::triggered, this, [this] { m_openers.updateCheck(); });
    // aboutPageAddress is evaluated at click time, so the link follows whichever content service
    // is in use then.
    connect(menu->addAction(QStringLiteral("软件主页")), &QAction::triggered, this,
            [window] { openOutsideUrl(window, aboutPageAddress(), QStringLiteral("软件主页")); });
}

}  // namespace corvane
