#include "online/gui/PageWindow.h"

#include <QAction>
#include <QToolBar>
#include <QWebEngineView>

#include "gui/MaximisedWindow.h"
#include "gui/QtText.h"
#include "online/gui/WebWindowFrame.h"

namespace corvane {
namespace {

constexpr std::string_view kDefaultCaption = "历史上的今天";
constexpr std::string_view kHome = "返回首页";
constexpr std::string_view kBack = "后退";
constexpr std::string_view kForward = "前进";
constexpr std::string_view kPrint = "打印本页";
constexpr std::string_view kClose = "关闭";

}  // namespace

PageWindow::PageWindow(const QString& title, const QUrl& url, QWidget* parent)
    : QMainWindow(parent), m_requestedUrl(url)
{
    setObjectName(QStringLiteral("PageWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title.isEmpty() ? toQString(kDefaultCaption) : title);
    resize(636, 558);

    auto* toolbar = addToolBar(QString());
    toolbar->setObjectName(QStringLiteral("pageToolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_view = buildWebWindowFrame(*this).view;
    connect(toolbar->addAction(toQString(kHome)), &QAction::triggered, this, &PageWindow::goHome);
    connect(toolbar->addAction(toQString(kBack)), &QAction::triggered, m_view, &QWebEngineView::back);
    connect(toolbar->addAction(toQString(kForward)), &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(toolbar->addAction(toQString(kPrint)), &QAction::triggered, this, [this] { printShownPage(m_view); });
    connect(toolbar->addAction(toQString(kClose)), &QAction::triggered, this, &QWidget::close);

    m_view->load(m_requestedUrl);
}

void PageWindow::goHome() { m_view->load(m_requestedUrl); }

PageWindow* openPage(std::string_view gbkTitle, const std::string& address, QWidget* parent)
{
    auto* window = new PageWindow(toQString(gbkTitle), contentUrl(address), parent);
    showMaximisedWindow(*window);
    return window;
}

}  // namespace corvane
