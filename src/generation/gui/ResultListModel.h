#pragma once
// The result list: one CandidateName per row. Rows arrive in batches from a run
// or a rebuild and are kept in that (generation) order; the list shows them in
// the order the user chose by a click on a column's header (ResultListOrder),
// and every row number the model hands out is a row as shown. The chosen order
// stays for the next run or rebuild.

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "generation/CandidateName.h"
#include "generation/ResultListOrder.h"

class QTableView;

namespace corvane {

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    // A classics row's source as plain text for the status bar (any column); empty for other rows.
    static constexpr int SourceNoteRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the shown rows by `column` (-1 or 编号: the generation order). The
    // selection and the current row stay on the names they were on.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void appendRows(std::vector<CandidateName>&& rows);
    void clear();
    // The row shown at `row`.
    const CandidateName& candidate(int row) const { return m_rows[m_order.rowAt(static_cast<std::size_t>(row))]; }
    // One field of every row in the order shown, each followed by CR LF (GBK).
    std::string shownLines(ResultColumn column) const;
    int sortColumn() const { return m_order.column(); }
    Qt::SortOrder sortOrder() const { return m_order.descending() ? Qt::DescendingOrder : Qt::AscendingOrder; }

    // The list's look, applied after the model is set: column widths, the
    // hidden body column, whole-row selection, sorting by a header's click.
    static void configureView(QTableView& view);

private:
    // Moves rows between shown places; persistent indexes follow their rows.
    template <typename Change>
    void reorder(Change&& change);

    std::vector<CandidateName> m_rows;  // in generation order
    ResultListOrder m_order;
    QIcon m_rowIcon;
};

}  // namespace corvane
