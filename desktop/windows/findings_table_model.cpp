/*
 * Shows findings through a permutation: findings_ stays in the check's order and order_ names the
 * finding at each row. Sorting rewrites order_ alone, and row lookups go through it, so the two
 * must have the same length. The file also counts findings by kind for the summary text.
 */
#include "desktop/windows/findings_table_model.hpp"

#include "base/serbian_counts.hpp"
#include "desktop/common/qt_text.hpp"
#include "exchange/findings_workbook.hpp"
#include "inventory/inventory_numbers.hpp"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace ledvora {

namespace {

// Values are column positions and must follow the order of FINDINGS_HEADER, which is indexed by
// the same numbers.
enum FindingColumn : int { KIND, NUMBER, RECORD, TITLE, DETAIL };

std::string cell_text(const Finding& finding, int column)
{
    switch (column) {
    case KIND: return std::string(finding_kind_name(finding.kind));
    case NUMBER: return finding.number;
    case RECORD: return std::to_string(finding.record_id);
    case TITLE: return finding.title;
    case DETAIL: return finding.detail;
    default: return {};
    }
}

// The order of all findings by `column`, ties in the check's order.
std::vector<std::size_t> sorted_order(const std::vector<Finding>& findings, int column, bool descending)
{
    // Starts from the check's order rather than the current one, so ties do not depend on earlier
    // sorts.
    std::vector<std::size_t> order(findings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto by = [&](auto value) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // Descending swaps the operands instead of reversing the result, which keeps ties in
            // order: values 2, 1, 2 give findings 0, 2, 1, where a reversed ascending order would
            // give 2, 0, 1.
            return descending ? value(findings[b]) < value(findings[a]) : value(findings[a]) < value(findings[b]);
        });
    };
    switch (column) {
    case KIND: by([](const Finding& f) { return static_cast<int>(f.kind); }); return order;
    // Compared as numbers, so record 9 comes before 10 although the cells show text.
    case RECORD: by([](const Finding& f) { return f.record_id; }); return order;
    case NUMBER:
    case TITLE:
    case DETAIL: {
        // Views into the findings' own strings, valid while `findings` is unchanged.
        std::vector<std::string_view> cells;
        cells.reserve(findings.size());
        for (const Finding& f : findings) {
            cells.push_back(column == NUMBER ? f.number : column == TITLE ? f.title : f.detail);
        }
        return display_sort_order(cells, descending);
    }
    default: return order;
    }
}

}  // namespace

// The reset makes views drop their old indexes, and any earlier sort order is discarded.
void FindingsTableModel::set_findings(std::vector<Finding> findings)
{
    beginResetModel();
    findings_ = std::move(findings);
    order_.resize(findings_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    endResetModel();
}

// A row outside the table, negative ones included, throws std::out_of_range.
const Finding& FindingsTableModel::finding_at(int row) const
{
    return findings_.at(order_.at(static_cast<std::size_t>(row)));
}

int FindingsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int FindingsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FINDINGS_HEADER.size());
}

QVariant FindingsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return qt_text(cell_text(finding_at(index.row()), index.column()));
}

QVariant FindingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(FINDINGS_HEADER.size())) {
        // Row headings come from the base class, which numbers them from 1 by position, so the
        // numbers do not move with the findings.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return qt_text(FINDINGS_HEADER[static_cast<std::size_t>(section)]);
}

void FindingsTableModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, because its receivers, such as a selection model, may create
    // persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    // The finding behind each persistent index, read before order_ is replaced. The 0 for an
    // invalid index is a placeholder that is not used later.
    std::vector<std::size_t> held;
    held.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        held.push_back(index.isValid() ? order_[static_cast<std::size_t>(index.row())] : 0);
    order_ = sorted_order(findings_, column, order == Qt::DescendingOrder);
    // The inverse of order_, from finding to row: order_ 2, 0, 1 gives row_of 1, 2, 0.
    std::vector<int> row_of(findings_.size());
    for (std::size_t row = 0; row < order_.size(); ++row) row_of[order_[row]] = static_cast<int>(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // Both lists must match entry by entry, so an invalid index gets an invalid partner
        // instead of being skipped.
        after.append(before[i].isValid() ? createIndex(row_of[held[static_cast<std::size_t>(i)]], before[i].column())
                                         : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::array<std::size_t, FINDING_KIND_NAMES.size()> findings_per_kind(const std::vector<Finding>& findings)
{
    std::array<std::size_t, FINDING_KIND_NAMES.size()> counts{};
    // The kind is used directly as an index, so its values must run from 0 in step with
    // FINDING_KIND_NAMES.
    for (const Finding& finding : findings) ++counts[static_cast<std::size_t>(finding.kind)];
    return counts;
}

std::string findings_per_kind_text(const std::vector<Finding>& findings)
{
    const auto counts = findings_per_kind(findings);
    std::string text;
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        // Kinds without findings are left out; no findings at all give an empty text.
        if (counts[kind] == 0) continue;
        if (!text.empty()) text += "; ";
        text += std::string(FINDING_KIND_NAMES[kind]) + ": " + grouped_number(static_cast<std::int64_t>(counts[kind]));
    }
    return text;
}

}  // namespace ledvora
