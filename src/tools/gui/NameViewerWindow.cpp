/*
 * A two-tab window showing a paged view of the generated result names and the favourites panel.
 * Each page is built by renderNamePage on a BackgroundJob, and while one build runs, further
 * requests only remember the latest page wanted. namePageBuilt then either starts that page or
 * applies the result to the buttons, the page drop-down, the caption and the view. Clicking a
 * name's favourite link adds it to the favourites and shows a floating notice for one second.
 * start resets the state and shows page 1, and openNameViewer calls start every time the window is
 * opened or brought back.
 */
#include "tools/gui/NameViewerWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include "gui/BackgroundJob.h"
#include "gui/MaximisedWindow.h"
#include "gui/QtText.h"
#include "tools/ToolTexts.h"
#include "tools/gui/NameListView.h"

namespace corvane {
namespace {

// The values are the tab indices given by the addTab order below.
enum Tab { NamesTab = 0, FavouritesTab = 1 };

std::string_view bytesOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

NameViewerWindow::NameViewerWindow(NameViewerSources sources, QWidget* parent)
    : QWidget(parent, Qt::Window), m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("NameViewerWindow"));
    setWindowTitle(toQString(tools::kViewerTitle));
    m_builder = new BackgroundJob(this);

    auto* namesTab = new QWidget;
    m_namesView = new NameListView(namesTab);
    m_namesView->setObjectName(QStringLiteral("namesView"));
    m_pageChoice = new QComboBox(namesTab);
    m_pageChoice->setObjectName(QStringLiteral("pageChoice"));
    m_pageChoice->setMinimumContentsLength(5);
    m_pageChoice->setMaxVisibleItems(20);
    m_previous = new QPushButton(toQString(tools::kPreviousPageButton), namesTab);
    m_previous->setObjectName(QStringLiteral("previous"));
    m_next = new QPushButton(toQString(tools::kNextPageButton), namesTab);
    m_next->setObjectName(QStringLiteral("next"));
    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch();
    pageRow->addWidget(new QLabel(toQString(tools::kJumpToLabel), namesTab));
    pageRow->addWidget(m_pageChoice);
    pageRow->addWidget(new QLabel(toQString(tools::kPageLabel), namesTab));
    pageRow->addSpacing(16);
    pageRow->addWidget(m_previous);
    pageRow->addWidget(m_next);
    auto* namesLayout = new QVBoxLayout(namesTab);
    namesLayout->setContentsMargins(0, 0, 0, 0);
    namesLayout->addWidget(m_namesView, 1);
    namesLayout->addLayout(pageRow);

    // The notice is a child of the names tab but not part of its layout, so it floats over the
    // view wherever showNotice places it.
    m_notice = new QLabel(namesTab);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_notice->setAutoFillBackground(true);
    m_notice->setMargin(8);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; color: #000000; }"));
    m_notice->hide();
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setInterval(1000);
    // The timer stops itself on timeout, so each notice stays about one second, and a new notice
    // restarts the count.
    connect(m_noticeTimer, &QTimer::timeout, this, [this] {
        m_noticeTimer->stop();
        m_notice->hide();
    });

    // Created without a parent; addTab below makes the tab widget its parent.
    m_favourites = new FavouritesPanel(m_sources.favourites);
    m_favourites->setObjectName(QStringLiteral("favouritesPanel"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(namesTab, toQString(tools::kViewerTitle));
    m_tabs->addTab(m_favourites, toQString(tools::kFavouritesTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    resize(1000, 700);

    connect(m_previous, &QPushButton::clicked, this, [this] {
        // Page numbers start at 1, and the button is also disabled on page 1 after a build.
        if (m_page > 1) showNamePage(m_page - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] { showNamePage(m_page + 1); });
    connect(m_pageChoice, &QComboBox::activated, this, [this](int index) {
        // "下一页" is disabled while the page builds: it takes the focus when enabled again.
        m_focusNextWhenBuilt = true;
        // The drop-down index is zero-based, so item 0 is page 1.
        showNamePage(static_cast<std::size_t>(index) + 1);
    });
    connect(m_namesView->namePage(), &NameListPage::favouriteClicked, this, &NameViewerWindow::addName);
    connect(m_namesView->namePage(), &NameListPage::dictionaryClicked, this, &NameViewerWindow::dictionaryRequested);
    connect(m_favourites, &FavouritesPanel::dictionaryRequested, this, &NameViewerWindow::dictionaryRequested);
    connect(m_favourites, &FavouritesPanel::rendered, this, [this](std::size_t count) {
        if (m_tabs->currentIndex() == FavouritesTab) setWindowTitle(toQString(favouritesCaption(count)));
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, &NameViewerWindow::tabChanged);
}

// A build takes milliseconds; its result has nowhere to go any more.
NameViewerWindow::~NameViewerWindow() { m_builder->stop(); }

void NameViewerWindow::closeEvent(QCloseEvent* event)
{
    m_builder->stop();
    // Dropping the waiting page keeps a later start from building a page that was asked for before
    // the close.
    m_waitingPage.reset();
    QWidget::closeEvent(event);
}

bool NameViewerWindow::isBuilding() const { return m_builder->isRunning(); }

void NameViewerWindow::start()
{
    // This runs on every open, even for a reused window, so the viewer always returns to page 1 of
    // the current results.
    m_page = 1;
    m_pageCount = 0;
    m_pageChoiceFilled = false;
    m_focusNextWhenBuilt = false;
    m_namePageCaption = toQString(tools::kViewerTitle);
    m_waitingPage.reset();
    m_tabs->setCurrentIndex(NamesTab);
    setWindowTitle(m_namePageCaption);
    writeViewerFiles(m_sources.directory);
    showNamePage(1);
}

void NameViewerWindow::showNamePage(std::size_t page)
{
    if (m_builder->isRunning()) {
        // Later requests overwrite earlier ones, so only the last page asked for during a build
        // gets built.
        m_waitingPage = page;
        return;
    }
    // Both buttons stay off until namePageBuilt sets them from the new page and count.
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    // Delivered on this window's thread, and not at all once the window is closed.
    m_builder->start([directory = m_sources.directory, bodies = m_sources.resultBodies(),
                      page](JobContext&) { return renderNamePage(directory, bodies, page); },
                     [this](const RenderedNamePage& built) { namePageBuilt(built); });
}

void NameViewerWindow::namePageBuilt(const RenderedNamePage& page)
{
    // A page asked for during this build takes priority. For example, if page 2 is building when
    // page 5 is chosen, the page 2 result is discarded and page 5 is built.
    if (m_waitingPage) {
        const std::size_t next = *m_waitingPage;
        m_waitingPage.reset();
        showNamePage(next);
        return;
    }
    m_page = page.page;
    m_pageCount = page.pageCount;
    // A new run may have changed the number of pages since the drop-down was filled.
    if (!m_pageChoiceFilled || static_cast<std::size_t>(m_pageChoice->count()) != m_pageCount)
        fillPageChoice(m_pageCount);
    // With no pages, m_page is 1 and pageCount is 0, so no item is selected.
    if (m_page <= m_pageCount) m_pageChoice->setCurrentIndex(static_cast<int>(m_page) - 1);

    m_previous->setEnabled(m_page > 1);
    // For page 3 of 3, previous is enabled and next disabled; for page 1 with no pages, both stay
    // off.
    m_next->setEnabled(m_page < m_pageCount);
    if (m_focusNextWhenBuilt) {
        m_focusNextWhenBuilt = false;
        m_next->setFocus();
    }

    // The caption is kept so tabChanged can restore it when the names tab is shown again.
    m_namePageCaption = toQString(page.caption);
    if (m_tabs->currentIndex() == NamesTab) setWindowTitle(m_namePageCaption);
    // A page that could not be written leaves the previous page in the view.
    if (page.path) m_namesView->showFile(*page.path);
    emit namePageShown(m_page, m_pageCount);
}

void NameViewerWindow::fillPageChoice(std::size_t pageCount)
{
    QStringList numbers;
    numbers.reserve(static_cast<qsizetype>(pageCount));
    // The items are "1" to "n", so an item's index plus one is its page number.
    for (std::size_t number = 1; number <= pageCount; ++number) numbers.append(QString::number(number));
    m_pageChoice->clear();
    m_pageChoice->addItems(numbers);
    m_pageChoiceFilled = true;
}

void NameViewerWindow::addName(const QByteArray& gbkBody)
{
    const std::string_view body = bytesOf(gbkBody);
    switch (addFavourite(m_sources.favourites(), body, this)) {
    case AddOutcome::Added:
        showNotice(toQString(favouriteAddedNotice(body)));
        break;
    case AddOutcome::AlreadyContained:
        showNotice(toQString(favouriteContainedNotice(body)));
        break;
    case AddOutcome::Refused:
    // addFavourite has already shown the NotWritten notice; Refused gets no message here.
    case AddOutcome::NotWritten:
        break;
    }
}

void NameViewerWindow::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->adjustSize();
    const QWidget* area = m_notice->parentWidget();
    // The notice is centred across the tab and placed a third of the way down, after adjustSize
    // has fitted the label to the text.
    m_notice->move((area->width() - m_notice->width()) / 2, area->height() / 3);
    m_notice->raise();
    m_notice->show();
    m_noticeTimer->start();
}

void NameViewerWindow::tabChanged(int index)
{
    // The favourites are re-read each time their tab is chosen. The caption is then set by the
    // rendered handler, which sees the new current index because it has already changed.
    if (index == FavouritesTab) m_favourites->render();
    else setWindowTitle(m_namePageCaption);
}

NameViewerWindow* openNameViewer(const NameViewerSources& sources, QWidget* parent, bool* created)
{
    // A closed window may still await its deletion: open a new one then.
    static QPointer<NameViewerWindow> open;
    const bool isNew = !open || !open->isVisible();
    if (isNew) {
        open = new NameViewerWindow(sources, parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (created) *created = isNew;
    showMaximisedWindow(*open);
    open->start();
    return open;
}

}  // namespace corvane
