#pragma once
// The register check from the window: the toolbar's "Провери податке" over the whole catalogue,
// the check of a book's range before it is printed, and a finding shown where it is: its line in
// the main table, or for a copy without a number its source record.
#include "desktop/export_flow.hpp"
#include "desktop/find_bar.hpp"
#include "desktop/record_flow.hpp"
#include "desktop/windows/findings_window.hpp"

#include <QPointer>

#include <cstddef>
#include <functional>
#include <optional>

namespace ledvora {

class InventoryTableModel;

inline constexpr const char* CHECK_TITLE = "Провера података";
inline constexpr const char* BOOK_CHECK_TITLE = "Провера пре штампе";
inline constexpr const char* SHOW_FINDINGS = "Прикажи налазе";

// What the check uses of the window; all of it lives as long as the window.
struct CheckParts {
    RecordParts record;   // the window, the operations, the table, the catalogue, the record window
    ExportParts exports;  // the findings saved as a workbook
    FindBar& find;
    QPointer<FindingsWindow>& findings_window;
};

// Checks the loaded catalogue as a job and shows its findings in the findings window, or says in
// an information box that there are none. Fails at once when no working database is loaded.
void check_catalogue(const CheckParts& parts);

// Checks the catalogue as a job, then counts the findings in the range of `options`: with some,
// the librarian is told how many and chooses between printing anyway (`print`) and seeing them
// in the findings window; without any, `print` follows at once.
void check_before_book(const CheckParts& parts, const PrintOptions& options, std::function<void()> print);

// Enter or a double click on a finding of the check of `db`: its line is selected and shown in
// the main table (the find cleared when it hides the line); for a copy without a number its
// source record opens too.
void show_finding(const CheckParts& parts, const Finding& finding, const std::filesystem::path& db);

// The position among the lines shown of the line of `finding`: a line of its record whose
// inventory number cell holds its number (or, for a copy without a number, none). Nothing when
// no line shown is it.
std::optional<std::size_t> shown_position_of(const InventoryTableModel& model, const Finding& finding);

}  // namespace ledvora
