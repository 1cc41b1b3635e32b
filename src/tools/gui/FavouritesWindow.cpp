/*
 * A top-level window that wraps one FavouritesPanel, turns its rendered count into the window
 * caption and forwards its dictionary requests. openFavouritesWindow reuses a visible window or
 * makes a new one, writes the viewer's support files and then refreshes, so every call re-reads
 * the list.
 */
#include "tools/gui/FavouritesWindow.h"

#include <QPointer>
#include <QVBoxLayout>

#include "gui/MaximisedWindow.h"
#include "gui/QtText.h"
#include "tools/ToolTexts.h"
#include "tools/ViewerFiles.h"

namespace corvane {

FavouritesWindow::FavouritesWindow(FavouritesSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), m_panel(new FavouritesPanel(std::move(source), this))
{
    setObjectName(QStringLiteral("FavouritesWindow"));
    setWindowTitle(toQString(tools::kFavouritesTitle));
    m_panel->setObjectName(QStringLiteral("favouritesPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(1000, 700);

    connect(m_panel, &FavouritesPanel::rendered, this, [this](std::size_t count) {
        // A count of zero shows the empty-list caption instead of favouritesCaption(0).
        setWindowTitle(toQString(count == 0 ? tools::kFavouritesEmptyCaption : favouritesCaption(count)));
    });
    connect(m_panel, &FavouritesPanel::dictionaryRequested, this, &FavouritesWindow::dictionaryRequested);
}

void FavouritesWindow::refresh() { m_panel->render(); }

FavouritesWindow* openFavouritesWindow(FavouritesSource source, QWidget* parent, bool* created)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<FavouritesWindow> open;
    const bool isNew = !open || !open->isVisible();
    if (isNew) {
        // source is copied, not moved, because it is called again below for the directory.
        open = new FavouritesWindow(source, parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (created) *created = isNew;
    // The pages refer to the link targets and pictures beside them.
    writeViewerFiles(source().directory());
    showMaximisedWindow(*open);
    // This runs for a reused window too, so the window shows the list the source gives now.
    open->refresh();
    return open;
}

}  // namespace corvane
