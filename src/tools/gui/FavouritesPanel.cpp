/*
 * A widget that shows the favourites page with clear, export and print buttons, shared by the
 * viewer's second tab and the stand-alone favourites window. Each action calls the source again
 * for the current FavouritesList, acts on it, then calls render. render writes namelist2.htm,
 * loads it into the view and emits rendered with the count, so the owning window can set its
 * caption. Clicking a row's favourite link here removes that name, and dictionary links are passed
 * on as dictionaryRequested. addFavourite is the shared add path, and it shows a notice only for a
 * failed write.
 */
#include "tools/gui/FavouritesPanel.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/LinkOpener.h"
#include "gui/MessageBoxes.h"
#include "gui/QtText.h"
#include "tools/ToolTexts.h"
#include "tools/ViewerFiles.h"
#include "tools/gui/NameListView.h"

namespace corvane {
namespace {

std::string_view bytesOf(const QByteArray& bytes)
{
    // A view over the array's bytes without copying; it is valid only while the QByteArray lives.
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Why a list could not be changed: it cannot be used at all, or the write failed.
void showWriteProblem(const FavouritesList& list, QWidget* parent)
{
    // The list is read again to tell a Ready list whose write failed apart from a list that cannot
    // be used, which gets its own message.
    const FavouritesState state = list.read().state;
    showNotice(parent, state == FavouritesState::Ready ? favouritesWriteFailedMessage(list.fileName())
                                                        : favouritesProblemMessage(state, list.fileName()));
}

}  // namespace

AddOutcome addFavourite(const FavouritesList& list, std::string_view body, QWidget* parent)
{
    const AddOutcome outcome = list.add(body);
    // Only NotWritten is reported here; every other outcome goes back to the caller without a
    // notice.
    if (outcome == AddOutcome::NotWritten) showWriteProblem(list, parent);
    return outcome;
}

FavouritesPanel::FavouritesPanel(FavouritesSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source))
{
    m_view = new NameListView(this);
    m_view->setObjectName(QStringLiteral("favouritesView"));
    m_clear = new QPushButton(toQString(tools::kClearButton), this);
    m_clear->setObjectName(QStringLiteral("clear"));
    m_export = new QPushButton(toQString(tools::kExportButton), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_print = new QPushButton(toQString(tools::kPrintButton), this);
    m_print->setObjectName(QStringLiteral("print"));
    auto* hint = new QLabel(toQString(tools::kLandscapeHint), this);
    hint->setObjectName(QStringLiteral("landscapeHint"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addWidget(m_export);
    buttons->addSpacing(16);
    buttons->addWidget(hint);
    buttons->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    connect(m_clear, &QPushButton::clicked, this, &FavouritesPanel::clearList);
    connect(m_export, &QPushButton::clicked, this, &FavouritesPanel::exportList);
    connect(m_print, &QPushButton::clicked, this, &FavouritesPanel::printPreview);
    // In this panel the favourite link of a row removes the name instead of adding it.
    connect(m_view->namePage(), &NameListPage::favouriteClicked, this, &FavouritesPanel::removeName);
    connect(m_view->namePage(), &NameListPage::dictionaryClicked, this, &FavouritesPanel::dictionaryRequested);
}

std::size_t FavouritesPanel::render()
{
    const FavouritesList list = m_source();
    const RenderedFavouritesPage page = renderFavouritesPage(list);
    // When the page could not be written the view keeps its previous page, but rendered is still
    // emitted with the new count.
    if (page.path) m_view->showFile(*page.path);
    emit rendered(page.count);
    if (page.state != FavouritesState::Ready) showNotice(this, favouritesProblemMessage(page.state, list.fileName()));
    return page.count;
}

void FavouritesPanel::removeName(const QByteArray& gbkBody)
{
    const FavouritesList list = m_source();
    // A list that cannot be used is explained by the render that follows.
    if (!list.remove(bytesOf(gbkBody)) && list.read().state == FavouritesState::Ready)
        showNotice(this, favouritesWriteFailedMessage(list.fileName()));
    render();
}

void FavouritesPanel::clearList()
{
    if (!askQuestion(this, tools::kClearQuestion)) return;
    const FavouritesList list = m_source();
    if (!list.clear()) showNotice(this, favouritesWriteFailedMessage(list.fileName()));
    render();
}

void FavouritesPanel::exportList()
{
    // Declining the question still exports the list, only without the attributes.
    const bool withAttributes = askQuestion(this, tools::kExportQuestion);
    const FavouritesList list = m_source();
    const ExportResult result = list.exportList(withAttributes);
    if (result.state != FavouritesState::Ready) {
        showNotice(this, favouritesProblemMessage(result.state, list.fileName()));
        return;
    }
    if (!result.written) {
        showNotice(this, favouritesWriteFailedMessage(tools::kExportFileName));
        return;
    }
    openExportedFile(this, QString::fromStdString(result.path));
}

void FavouritesPanel::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    // The table is 950 pixels wide: it fits a page across.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        // The view prints in the background; the preview wants the pages before it goes on.
        QEventLoop printing;
        // The loop returns once printFinished arrives, so paintRequested ends only after the view
        // has filled the printer.
        connect(m_view, &QWebEngineView::printFinished, &printing, &QEventLoop::quit);
        m_view->print(target);
        printing.exec();
    });
    preview.exec();
}

}  // namespace corvane
