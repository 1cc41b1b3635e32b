/*
 * Builds the document-download window. It has a web frame, two banner labels across the top, and
 * the documents list page loaded at construction. openDocumentsWindow keeps one window in
 * g_openWindow and reuses it while it lives.
 */
#include "online/gui/DocumentsWindow.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWebEngineView>

#include "gui/AnchorLayout.h"
#include "gui/MaximisedWindow.h"
#include "gui/Pictures.h"
#include "gui/QtText.h"
#include "online/PageAddresses.h"
#include "online/gui/WebWindowFrame.h"

namespace corvane {
namespace {

constexpr std::string_view kCaption = "公司常用文档下载";

QPointer<DocumentsWindow> g_openWindow;

}  // namespace

DocumentsWindow::DocumentsWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("DocumentsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQString(kCaption));
    registerPictures();
    resize(800, 600);

    const QPixmap bannerPicture(QString::fromLatin1(DocumentsBannerResource));
    // The frame is given the banner's height, the room the two labels below take at the top.
    WebWindowFrame frame = buildWebWindowFrame(*this, bannerPicture.height());
    m_view = frame.view;
    // The banner's last column carries on to the right edge, whatever the window's width.
    auto* bannerEnd = new QLabel(centralWidget());
    // This is a one-pixel-wide slice of the banner's last column, stretched across the full width
    // by setScaledContents.
    bannerEnd->setPixmap(bannerPicture.copy(bannerPicture.width() - 1, 0, 1, bannerPicture.height()));
    bannerEnd->setScaledContents(true);
    bannerEnd->setGeometry(0, 0, centralWidget()->width(), bannerPicture.height());
    frame.anchors->anchor(bannerEnd, AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right);
    // The banner is created after the strip, so it is drawn over the strip's left part.
    auto* banner = new QLabel(centralWidget());
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(bannerPicture);
    banner->setGeometry(0, 0, bannerPicture.width(), bannerPicture.height());
    frame.anchors->anchor(banner, AnchorLayout::Left | AnchorLayout::Top);

    m_view->load(contentUrl(documentsListAddress()));
}

DocumentsWindow* openDocumentsWindow(QWidget* parent)
{
    if (!g_openWindow) g_openWindow = new DocumentsWindow(parent);
    showMaximisedWindow(*g_openWindow);
    return g_openWindow;
}

}  // namespace corvane
