/*
 * A web view whose page intercepts navigation. parseNameLink classifies each requested URL, and
 * favourite and dictionary links are turned into signals carrying their GBK value and then
 * cancelled, while every other URL loads normally.
 */
#include "tools/gui/NameListView.h"

#include "tools/NameLinks.h"

namespace corvane {

NameListPage::NameListPage(QObject* parent) : QWebEnginePage(parent) {}

bool NameListPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    // The query keeps its percent-encoded GBK bytes only in the encoded form.
    const QByteArray target = url.toEncoded();
    const NameLink link = parseNameLink(std::string_view(target.constData(), static_cast<std::size_t>(target.size())));
    const QByteArray value(link.value.data(), static_cast<qsizetype>(link.value.size()));
    switch (link.action) {
    case NameLinkAction::None:
        // Not a name link, so the navigation goes ahead; this is how the local pages passed to
        // showFile load.
        return true;
    case NameLinkAction::Favourite:
        emit favouriteClicked(value);
        return false;
    case NameLinkAction::Dictionary:
        emit dictionaryClicked(value);
        return false;
    }
    return false;
}

NameListView::NameListView(QWidget* parent) : QWebEngineView(parent), m_page(new NameListPage(this))
{
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void NameListView::showFile(const std::string& path)
{
    load(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace corvane
