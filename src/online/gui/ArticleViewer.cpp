/*
 * Builds a two-pane article window and fills its list off the GUI thread. The constructor lays out
 * a fixed-width list beside a stretching web view, then starts a background job that splits the
 * request's table into rows. takeRows fills and enables the list and reselects the row stored in
 * the settings. Selecting a row loads its page through articleUrl and stores the row's index.
 * openArticleViewer keeps one shared window through openViewer.
 */
#include "online/gui/ArticleViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QWebEngineView>

#include "content/pages/ArticlePages.h"
#include "gui/AnchorLayout.h"
#include "gui/BackgroundJob.h"
#include "gui/MaximisedWindow.h"
#include "gui/QtText.h"
#include "online/ContentBase.h"
#include "shell/ProductInfo.h"
#include "shell/SettingsStore.h"

namespace corvane {
namespace {

constexpr std::string_view kDesignCaption = "通用知识查看";
constexpr std::string_view kNamingArticlesTitle = "取名知识";
constexpr std::string_view kNamingArticlesFolder = "page_Gs";
constexpr std::string_view kTitleHeader = "文章";
constexpr std::string_view kFileHeader = "文件";
constexpr std::string_view kFilling = "正在载入文章目录…";
constexpr std::string_view kArticleCount = "共%1篇文章";

// Design sizes: the list keeps its width, the page takes the rest.
constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 560;
constexpr int kListWidth = 390;  // the longest title and its file side by side
constexpr int kGap = 4;
constexpr int kColumnGap = 12;

// The pointer is a function-local static, so it exists on first use. QPointer nulls it when the
// window deletes itself, which makes the next opening build a fresh window.
QPointer<ArticleViewer>& openViewer()
{
    static QPointer<ArticleViewer> viewer;
    return viewer;
}

}  // namespace

ArticleViewer::ArticleViewer(ArticleViewerRequest request, SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_request(std::move(request)), m_settings(settings)
{
    setObjectName(QStringLiteral("ArticleViewer"));
    setWindowTitle(toQString(kDesignCaption));
    resize(kDesignWidth, kDesignHeight);

    auto* area = new QWidget(this);
    // The children below are placed in design coordinates inside this 800 by 560 area.
    area->resize(kDesignWidth, kDesignHeight);
    setCentralWidget(area);

    m_list = new QTreeWidget(area);
    m_list->setObjectName(QStringLiteral("articleList"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({toQString(kTitleHeader), toQString(kFileHeader)});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(false);
    m_list->setGeometry(0, 0, kListWidth, kDesignHeight);

    m_view = new QWebEngineView(area);
    m_view->setObjectName(QStringLiteral("pageView"));
    // The view starts after the list and the gap: x = 390 + 4 = 394, and its width is 800 − 390 −
    // 4 = 406.
    m_view->setGeometry(kListWidth + kGap, 0, kDesignWidth - kListWidth - kGap, kDesignHeight);

    auto* anchors = new AnchorLayout(area);
    // The view follows all four edges and takes any resize; the list keeps its left edge and
    // height but not its width.
    anchors->anchor(m_view, AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Right | AnchorLayout::Bottom);
    anchors->anchor(m_list, AnchorLayout::Left | AnchorLayout::Top | AnchorLayout::Bottom);

    m_status = new QLabel(statusBar());
    statusBar()->addWidget(m_status, 1);
    connect(m_view, &QWebEngineView::titleChanged, m_status, &QLabel::setText);

    // Selection, not the current item: a list taking the focus makes its first row
    // current without selecting it, and that must not open an article.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
        showSelectedArticle(selected.isEmpty() ? nullptr : selected.front());
    });

    if (!m_request.title.empty()) setWindowTitle(toQString(m_request.title));
    m_filler = new BackgroundJob(this);
    startFilling();
}

// The worker reads only the table; joining keeps it from outliving the window.
ArticleViewer::~ArticleViewer() { m_filler->stop(); }

void ArticleViewer::closeEvent(QCloseEvent* event)
{
    // Stopping the job here as well ends the worker when the window closes, before its deletion.
    m_filler->stop();
    QMainWindow::closeEvent(event);
}

bool ArticleViewer::isFilling() const { return m_filler->isRunning(); }

QUrl ArticleViewer::articleUrl(const QString& file) const
{
    // For the naming articles with a file "a.htm", the address ends in BuildMarker/page_Gs/a.htm
    // after the content base.
    return QUrl(toQString(contentBase()) + toQString(BuildMarker) + QLatin1Char('/') + toQString(m_request.folder) +
                QLatin1Char('/') + file);
}

// The table is split on a worker; the rows reach the list on the GUI thread,
// which owns the widgets. The list stays disabled until every row is in, so no
// half-filled list can be picked from.
void ArticleViewer::startFilling()
{
    m_list->setEnabled(false);
    m_status->setText(toQString(kFilling));
    m_filler->start(
        [table = m_request.table](JobContext& context) {
            std::vector<Row> rows;
            for (const ArticleIndexRow& row : articleIndexRows(table)) {
                // A stop request ends the split early, with the rows gathered so far.
                if (context.cancelled()) break;
                rows.push_back({toQString(row.title), toQString(row.file)});
            }
            return rows;
        },
        [this](const std::vector<Row>& rows) { takeRows(rows); });
}

void ArticleViewer::takeRows(const std::vector<Row>& rows)
{
    const QIcon rowIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows) {
        auto* item = new QTreeWidgetItem({row.title, row.file});
        item->setIcon(0, rowIcon);
        item->setToolTip(0, row.title);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
    // Column 0 is sized to its titles, then widened by 12 pixels so the file column does not touch
    // them.
    m_list->setColumnWidth(0, m_list->columnWidth(0) + kColumnGap);
    m_list->resizeColumnToContents(1);
    m_list->setEnabled(true);
    m_status->setText(toQString(kArticleCount).arg(m_list->topLevelItemCount()));

    // A remembered row beyond the list selects nothing; the page stays empty.
    const int row = m_settings.index(SettingsSection, m_request.title, 0);
    if (QTreeWidgetItem* item = row >= 0 ? m_list->topLevelItem(row) : nullptr) {
        // In single-selection mode, making a row current also selects it. That fires
        // itemSelectionChanged, which loads the page and writes the index back.
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
    emit listFilled();
}

void ArticleViewer::showSelectedArticle(QTreeWidgetItem* selected)
{
    if (!selected) return;
    m_view->setUrl(articleUrl(selected->text(1)));
    // The stored value is the row's position in the list, which takeRows reads at the next
    // opening.
    m_settings.writeIndex(SettingsSection, m_request.title, m_list->indexOfTopLevelItem(selected));
}

ArticleViewer* openArticleViewer(SettingsStore& settings, QWidget* parent)
{
    QPointer<ArticleViewer>& viewer = openViewer();
    // Only a missing window is built; an open one is raised as it is, and its list is not
    // refilled.
    if (!viewer) {
        viewer = new ArticleViewer(
            {std::string(kNamingArticlesTitle), articleIndex(), std::string(kNamingArticlesFolder)}, settings, parent);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        showMaximisedWindow(*viewer);
    }
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

}  // namespace corvane
