#include "generation/gui/ResultListModel.h"

#include "classics/ClassicSource.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

#include "generation/CombinationMode.h"
#include "gui/Pictures.h"
#include "gui/QtText.h"

namespace corvane {
namespace {

// The width the view needs to draw the largest row number whole beside the row icon.
int rowNumberColumnWidth(const QTableView& view, const QIcon& rowIcon)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QString::number(kMostRunRows);
    option.icon = rowIcon;
    const int iconSide = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(iconSide, iconSide);
    option.decorationPosition = QStyleOptionViewItem::Left;
    const int grid = view.showGrid() ? 1 : 0;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width() + grid;
}

}  // namespace

ResultListModel::ResultListModel(QObject* parent)
    : QAbstractTableModel(parent), m_rowIcon(QString::fromLatin1(ResultRowIconResource))
{
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ResultColumnCount; }

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return {};
    // Texts are converted only for the rows on screen.
    if (role == Qt::DisplayRole) return toQString(candidate(index.row()).field(index.column()));
    if (role == Qt::DecorationRole && index.column() == RowNumberColumn) return m_rowIcon;
    if (role == Qt::ToolTipRole || role == SourceNoteRole) {
        // A classics row shows the line it was taken from, its chosen characters marked.
        const CandidateName& row = m_rows[static_cast<std::size_t>(index.row())];
        if (!row.source()) return {};
        const ClassicLines& lines = ClassicLines::builtIn();
        // The tooltip keeps the line and its citation on one line.
        return role == Qt::ToolTipRole
                   ? QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(toQString(classicSourceHtml(lines, *row.source())))
                   : toQString(classicSourceNote(lines, *row.source()));
    }
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultColumnCount) return {};
    if (role == Qt::DisplayRole) return toQString(resultColumns()[static_cast<std::size_t>(section)].title);
    // The first click on the score or the recommendation puts the best names on
    // top; texts and counts start from the smallest.
    if (role == Qt::InitialSortOrderRole) {
        const bool best = section == ScoreColumn || section == RecommendationColumn;
        return static_cast<int>(best ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    return {};
}

template <typename Change>
void ResultListModel::reorder(Change&& change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& shown : before) rows.push_back(m_order.rowAt(static_cast<std::size_t>(shown.row())));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after << index(static_cast<int>(m_order.shownAt(rows[static_cast<std::size_t>(k)])), before[k].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultListModel::sort(int column, Qt::SortOrder order)
{
    reorder([&] { m_order.sortBy(m_rows, column, order == Qt::DescendingOrder); });
}

void ResultListModel::appendRows(std::vector<CandidateName>&& rows)
{
    if (rows.empty()) return;
    const int count = static_cast<int>(m_rows.size());
    // Sorted rows are added last and then moved to their places; in generation
    // order they arrive last, or first when that order is reversed.
    const int first = !m_order.sorted() && m_order.descending() ? 0 : count;
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    if (m_rows.empty()) {
        m_rows = std::move(rows);
    } else {
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    m_order.appendRows(m_rows);
    endInsertRows();
    if (m_order.sorted()) reorder([this] { m_order.placeAppendedRows(); });
}

void ResultListModel::clear()
{
    if (m_rows.empty()) return;
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_order.clear();
    endResetModel();
}

std::string ResultListModel::shownLines(ResultColumn column) const
{
    std::string lines;
    for (std::size_t shown = 0; shown < m_rows.size(); ++shown)
        lines.append(m_rows[m_order.rowAt(shown)].field(column)).append("\r\n");
    return lines;
}

void ResultListModel::configureView(QTableView& view)
{
    // The header shows the order the model keeps, none at first (the generation order).
    if (const auto* model = qobject_cast<const ResultListModel*>(view.model()))
        view.horizontalHeader()->setSortIndicator(model->sortColumn(), model->sortOrder());
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows cheap to lay out.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.horizontalHeader()->setSectionsClickable(true);
    view.setSortingEnabled(true);
    view.horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < ResultColumnCount; ++column) {
        int width = resultColumns()[static_cast<std::size_t>(column)].width;
        // The design width clips numbers from 1,000 on in today's fonts.
        if (column == RowNumberColumn)
            width = std::max(width, rowNumberColumnWidth(view, QIcon(QString::fromLatin1(ResultRowIconResource))));
        if (width > 0) view.setColumnWidth(column, width);
    }
    view.setColumnHidden(BodyColumn, true);
}

}  // namespace corvane
