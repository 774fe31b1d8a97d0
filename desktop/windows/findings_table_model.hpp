#pragma once
// The findings of the register check as a table: kind, inventory number, record, title and
// detail under the findings workbook's headings, sortable by any column, held once.
#include "inventory/register_check.hpp"

#include <QAbstractTableModel>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace ledvora {

class FindingsTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `findings` in the order given (the check's), replacing what was shown.
    void set_findings(std::vector<Finding> findings);
    const std::vector<Finding>& findings() const { return findings_; }
    // The finding shown at `row` of the current order.
    const Finding& finding_at(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Kinds in the check's order of kinds, records by their number, texts by the table's
    // display collation; equal values keep the check's order. A column outside the table
    // brings the check's order back. The selection follows its findings.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    std::vector<Finding> findings_;
    std::vector<std::size_t> order_;  // the finding shown at each row
};

// How many findings of each kind, in the order of FindingKind.
std::array<std::size_t, FINDING_KIND_NAMES.size()> findings_per_kind(const std::vector<Finding>& findings);

// The counts above the table: each kind found with its count, in the order of the kinds
// ("Без датума: 12; Празнина у нумерацији: 3").
std::string findings_per_kind_text(const std::vector<Finding>& findings);

}  // namespace ledvora
