#pragma once
// The main window's menu bar: "[&C]快速菜单", "[&D]相关文档", "[&M]民俗知识",
// "[&Z]占卜算命", "[&P]其他功能" and "[&H]帮助". Almost every item opens a
// window or one content-server page; the program's wiring hands over the
// openers that need its other parts.

#include <QObject>
#include <functional>
#include <string_view>

class QMenu;

namespace corvane {

class MainWindow;

struct MainMenuOpeners {
    std::function<void()> favourites;   // "自选列表"
    std::function<void()> balance;      // "五行平衡取名法"
    std::function<void()> updateCheck;  // "软件升级"
    QMenu* lineMenu = nullptr;          // "访问线路设置", under "软件设置"
};

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menus on `window`'s menu bar; the window owns this object.
    MainMenu(MainWindow& window, MainMenuOpeners openers);

private:
    void addQuickMenu();
    void addDocumentMenu();
    void addFolkKnowledgeMenu();
    void addFortuneMenu();
    void addOtherMenu();
    void addHelpMenu();
    QMenu* addMenu(const QString& caption, const QString& name);
    void addArticleItem(QMenu& menu, const QString& caption, std::string_view title, std::string_view folder,
                        std::string_view file);

    MainWindow& m_window;
    MainMenuOpeners m_openers;
};

// "商标在线查询": asks first; only a Yes opens the trademark search site in the browser.
extern const std::string_view kTrademarkQuestion;
extern const char* const kTrademarkSearchUrl;
void askAndOpenTrademarkSearch(QWidget* parent);

}  // namespace corvane
