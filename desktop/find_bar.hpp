#pragma once
// The find: one line under the toolbar ("Пронађи:", or Ctrl+F) that shows only the table's rows
// of which some cell contains the text typed. Escape empties it; Enter or the down arrow go on
// to the rows found.
#include <functional>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace ledvora {

struct InventoryTable;

inline constexpr const char* FIND_LABEL = "Пронађи:";
inline constexpr const char* FIND_HINT = "део текста из било које колоне, ћирилицом или латиницом (Ctrl+F)";

struct FindBar {
    QLabel* label = nullptr;
    QLineEdit* field = nullptr;
};

struct FindCalls {
    std::function<void(const std::string& text)> changed;  // every edit of the text
    std::function<void()> to_table;                        // Enter or the down arrow
};

// Builds the line into `root` and wires its keys, Ctrl+F on `window` included.
void build_find_bar(FindBar& find, QWidget* window, QBoxLayout* root, FindCalls calls);

// Shows the table's lines that contain `text` in some cell (script, case and diacritics aside)
// and returns the status to show: how many were found, or `idle_status` when the text is empty.
std::string find_rows(InventoryTable& table, const std::string& text, const std::string& idle_status);

// While a job runs the find is disabled, and looks it: its label greys with the field.
void enable_find(FindBar& find, bool enabled);

// Empties the field and shows every line, without a status of its own.
void clear_find(FindBar& find, InventoryTable& table);

}  // namespace ledvora
