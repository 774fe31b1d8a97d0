#pragma once
// The flow behind the two export buttons: for the book its print options first, then the
// target asked for, and the file written as a job.
#include "desktop/desktop_operations.hpp"
#include "desktop/jobs/job_runner.hpp"
#include "desktop/loaded_catalogue.hpp"
#include "desktop/placement/dialog_host.hpp"
#include "print/print_options.hpp"

#include <functional>
#include <optional>

namespace ledvora {

// What an export writes: the correction workbook or the inventory book.
enum class ExportKind { Excel, Pdf };

// The print options before a book; nothing when the librarian cancels.
using ChoosePrintOptions = std::function<std::optional<PrintOptions>()>;

// What an export uses of the window; all of it lives as long as the window.
struct ExportParts {
    const DialogHost& dialogs;
    const DesktopOperations& operations;
    JobRunner& jobs;
    const LoadedCatalogue& loaded;
    const ChoosePrintOptions& choose_pdf_range;
    // Opens the loaded working database again, as it now is.
    const std::function<void()>& reload;
};

// Fails at once when no working database is loaded. When the working database no longer holds
// what the window loaded, says so and offers to load it again instead of exporting.
void export_to(const ExportParts& parts, ExportKind kind);

}  // namespace ledvora
