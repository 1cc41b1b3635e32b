#include "online/gui/WebWindowFrame.h"

#include <QFrame>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QWebEngineView>
#include <memory>

#include "gui/AnchorLayout.h"
#include "gui/QtText.h"

namespace corvane {
namespace {

constexpr std::string_view kLoading = "正在打开网页...";
constexpr std::string_view kDone = "完成";
constexpr std::string_view kFailed = "网页打不开，请检查网络或稍后再试";

}  // namespace

WebWindowFrame buildWebWindowFrame(QMainWindow& window, int top)
{
    auto* area = new QWidget(&window);
    window.setCentralWidget(area);
    auto* status = new QStatusBar(&window);
    window.setStatusBar(status);
    // The central area takes its share of the window before the controls are placed.
    area->resize(window.width(), window.height() - status->sizeHint().height());

    auto* line = new QFrame(area);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, top, area->width(), 2);
    auto* view = new QWebEngineView(area);
    view->setObjectName(QStringLiteral("webView"));
    view->setGeometry(0, top + 2, area->width(), area->height() - top - 2);

    auto* anchors = new AnchorLayout(area);
    anchors->anchor(line, AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    anchors->anchor(view, AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right | AnchorLayout::Bottom);

    QObject::connect(view, &QWebEngineView::loadStarted, status, [status] { status->showMessage(toQString(kLoading)); });
    QObject::connect(view, &QWebEngineView::loadFinished, status,
                     [status](bool ok) { status->showMessage(toQString(ok ? kDone : kFailed)); });
    QObject::connect(view->page(), &QWebEnginePage::linkHovered, status, [status](const QString& url) {
        if (!url.isEmpty()) status->showMessage(url);
    });
    return {view, anchors};
}

QUrl contentUrl(const std::string& address)
{
    return QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())));
}

void printShownPage(QWebEngineView* view)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), view->window());
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() != QDialog::Accepted) return;
    // The view prints in the background; the printer lives until it is done.
    QObject::connect(view, &QWebEngineView::printFinished, view, [printer](bool) {}, Qt::SingleShotConnection);
    view->print(printer.get());
}

}  // namespace corvane
