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
    if (role == Qt::DisplayRole)
        return toQString(m_rows[static_cast<std::size_t>(index.row())].field(index.column()));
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ResultColumnCount) return {};
    return toQString(resultColumns()[static_cast<std::size_t>(section)].title);
}

void ResultListModel::appendRows(std::vector<CandidateName>&& rows)
{
    if (rows.empty()) return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    if (m_rows.empty()) {
        m_rows = std::move(rows);
    } else {
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    endInsertRows();
}

void ResultListModel::clear()
{
    if (m_rows.empty()) return;
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    endResetModel();
}

void ResultListModel::configureView(QTableView& view)
{
    view.setSortingEnabled(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows cheap to lay out.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.horizontalHeader()->setSectionsClickable(false);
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
