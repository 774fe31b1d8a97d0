#pragma once
// The flow behind the two export buttons: for the book its print options first, then the
// target asked for, and the file written as a job.
#include "desktop/main_window.hpp"

namespace ledvora {

// What an export writes: the correction workbook or the inventory book.
enum class ExportKind { Excel, Pdf };

// Fails at once when no working database is loaded.
void export_to(MainWindow& main, ExportKind kind);

}  // namespace ledvora
