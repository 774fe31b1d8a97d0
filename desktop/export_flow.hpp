#pragma once
// The flow behind the two export buttons: for the book its print options first and the check of
// its range, then the target asked for, and the file written as a job; and the findings of the
// check saved the same way.
#include "desktop/desktop_operations.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "inventory/register_check.hpp"
#include "print/print_options.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace ledvora {

// What an export writes: the correction workbook or the inventory book.
enum class ExportKind { Excel, Pdf };

// The print options before a book; nothing when the librarian cancels.
using ChoosePrintOptions = std::function<std::optional<PrintOptions>()>;
// Between the print options and the book: `print` goes on to the book, or is never called when
// the librarian turns to the findings instead.
using CheckBeforeBook = std::function<void(const PrintOptions& options, std::function<void()> print)>;

// What an export uses of the window; all of it lives as long as the window.
struct ExportParts {
    const DialogHost& dialogs;
    const DesktopOperations& operations;
    JobRunner& jobs;
    const LoadedCatalogue& loaded;
    const ChoosePrintOptions& choose_pdf_range;
    // Opens the loaded working database again, as it now is.
    const std::function<void()>& reload;
    const CheckBeforeBook& check_before_book;
};

// Fails at once when no working database is loaded. When the working database no longer holds
// what the window loaded, says so and offers to load it again instead of exporting. After a book,
// where it ends is remembered for the working database.
void export_to(const ExportParts& parts, ExportKind kind);

// The findings as a workbook of their own, its target asked for as the correction workbook's.
void save_findings(const ExportParts& parts, std::vector<Finding> findings);

}  // namespace ledvora
