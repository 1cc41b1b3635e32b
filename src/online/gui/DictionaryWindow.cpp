/*
 * Shows the content server's dictionary pages in one reusable window. The constructor builds a
 * toolbar whose actions load the pinyin or radical index, search, go back or forward, print, or
 * close. showCharacter and searchCharacter both turn a GBK character into a page name with
 * dictionaryPageOf and load that page's address. openDictionaryWindow keeps the single window in
 * g_openWindow.
 */
#include "online/gui/DictionaryWindow.h"

#include <QAction>
#include <QInputDialog>
#include <QPointer>
#include <QToolBar>
#include <QWebEngineView>

#include "gui/MessageBoxes.h"
#include "gui/MaximisedWindow.h"
#include "gui/QtText.h"
#include "knowledge/CharacterLookups.h"
#include "online/PageAddresses.h"
#include "online/gui/WebWindowFrame.h"

namespace corvane {
namespace {

constexpr std::string_view kCaption = "新华字典(收录20998个汉字,已包含全部常用字)";
constexpr std::string_view kNotFoundCaption = "对不起,未找到此字 -- ";
constexpr std::string_view kNotFound = "对不起,未找到此字";
constexpr std::string_view kByPinyin = "按拼音查字";
constexpr std::string_view kByRadical = "按部首查字";
constexpr std::string_view kSearch = "汉字检索";
constexpr std::string_view kSearchPrompt = "请输入要查找的汉字";
constexpr std::string_view kBack = "后退";
constexpr std::string_view kForward = "前进";
constexpr std::string_view kPrint = "打印";
constexpr std::string_view kClose = "关闭";

// QPointer clears this when the window deletes itself on close, so the next opening builds a new
// window.
QPointer<DictionaryWindow> g_openWindow;

}  // namespace

DictionaryWindow::DictionaryWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("DictionaryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQString(kCaption));
    resize(636, 558);

    auto* toolbar = addToolBar(QString());
    toolbar->setObjectName(QStringLiteral("dictionaryToolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The frame supplies the web view that the toolbar actions below act on, so it is built before
    // they are connected.
    m_view = buildWebWindowFrame(*this).view;
    // The buttons load pages only; a not-found caption stays until the window closes.
    connect(toolbar->addAction(toQString(kByPinyin)), &QAction::triggered, this,
            [this] { m_view->load(contentUrl(dictionaryPinyinIndexAddress())); });
    connect(toolbar->addAction(toQString(kByRadical)), &QAction::triggered, this,
            [this] { m_view->load(contentUrl(dictionaryRadicalIndexAddress())); });
    connect(toolbar->addAction(toQString(kSearch)), &QAction::triggered, this, &DictionaryWindow::searchCharacter);
    connect(toolbar->addAction(toQString(kBack)), &QAction::triggered, m_view, &QWebEngineView::back);
    connect(toolbar->addAction(toQString(kForward)), &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(toolbar->addAction(toQString(kPrint)), &QAction::triggered, this, [this] { printShownPage(m_view); });
    connect(toolbar->addAction(toQString(kClose)), &QAction::triggered, this, &QWidget::close);
}

void DictionaryWindow::showCharacter(const std::string& character)
{
    // The plain caption is restored first, so a not-found caption from an earlier opening does not
    // linger.
    setWindowTitle(toQString(kCaption));
    if (character.empty()) {
        m_view->load(contentUrl(dictionaryPinyinIndexAddress()));
        return;
    }
    const std::string page = dictionaryPageOf(character);
    if (page.empty()) {
        setWindowTitle(toQString(std::string(kNotFoundCaption) + character));
        // No page is loaded here; whatever page was shown stays under the not-found caption.
        return;
    }
    m_view->load(contentUrl(dictionaryPageAddress(page)));
}

void DictionaryWindow::searchCharacter()
{
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(this, toQString(kSearch), toQString(kSearchPrompt), QLineEdit::Normal, QString(), &accepted);
    if (!accepted || answer.isEmpty()) return;
    // The whole answer is the key: two characters, or one with a space, have no page.
    // A character GBK cannot hold would become "?", which has a page of its own.
    const std::string key = toGbk(answer);
    // The key is used only when it converts back to the same text. An answer that GBK cannot hold
    // fails this round trip and finds no page.
    const std::string page = toQString(key) == answer ? dictionaryPageOf(key) : std::string();
    // Unlike showCharacter, a miss here shows a notice and leaves the caption untouched.
    if (page.empty()) showNotice(this, kNotFound);
    else m_view->load(contentUrl(dictionaryPageAddress(page)));
}

DictionaryWindow* openDictionaryWindow(const std::string& gbkCharacter, QWidget* parent)
{
    // Each call reloads the view, even when the open window already shows that character.
    if (!g_openWindow) g_openWindow = new DictionaryWindow(parent);
    g_openWindow->showCharacter(gbkCharacter);
    showMaximisedWindow(*g_openWindow);
    return g_openWindow;
}

}  // namespace corvane
