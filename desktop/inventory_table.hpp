#pragma once
// The table of the inventory rows: thirteen columns under their labels, every heading sorting by
// its column (again to reverse), Enter or a double click opening the row's record, a cut cell's
// whole text as its tooltip. Ctrl+C copies the selected rows for a spreadsheet (a single row's
// current cell as its text alone), Ctrl+A selects every row shown; Tab moves from cell to cell
// and Ctrl+Tab (Ctrl+Shift+Tab) leaves the table.
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QTableView;
class QWidget;

namespace ledvora {

class InventoryTableModel;

struct SortState {
    std::optional<std::string> column;
    bool descending = false;
    friend bool operator==(const SortState&, const SortState&) = default;
};

struct InventoryTable {
    QTableView* view = nullptr;
    InventoryTableModel* model = nullptr;
    SortState sort_state;
};

struct TableCalls {
    std::function<bool()> busy;                      // while true, heading clicks are ignored
    std::function<void(std::size_t position)> open;  // the line shown at `position` was activated
    std::function<void(std::exception_ptr)> fail;    // a sort that failed
    std::function<void(bool forward)> leave;         // Ctrl+Tab, or with Shift backward
};

// Builds the table into `root`, taking the rest of the window's height.
void build_inventory_table(InventoryTable& table, QWidget* window, QBoxLayout* root, const TableCalls& calls);

// The heading click: sorts by `column`, ascending unless it is the column sorted last, which
// reverses; ignored (the heading's arrow restored) while `busy`.
void sort_column(InventoryTable& table, const std::string& column, bool busy);
// The heading's arrow as `sort_state` says.
void show_sort_indicator(InventoryTable& table);

// What Ctrl+C puts on the clipboard: the selected lines in the view's order under the column
// labels as tab-separated text; with one line selected or none, the current cell's text alone.
std::string copied_selection(const InventoryTable& table);

}  // namespace ledvora
