#pragma once
// The result list: one CandidateName per row, in the order rows were added
// (never sorted). Rows arrive in batches from a run or a rebuild.

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "generation/CandidateName.h"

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

    void appendRows(std::vector<CandidateName>&& rows);
    void clear();
    const CandidateName& candidate(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    const std::vector<CandidateName>& candidates() const { return m_rows; }

    // The list's look, applied after the model is set: column widths, the
    // hidden body column, whole-row selection, no sorting.
    static void configureView(QTableView& view);

private:
    std::vector<CandidateName> m_rows;
    QIcon m_rowIcon;
};

}  // namespace corvane
