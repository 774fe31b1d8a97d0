#pragma once
// The core's operations as both front ends call them, in one table: the command line and the
// window take the real ones from core_operations(); tests put single ones in their place (a
// failing export, a load that never ends).
#include "base/progress.hpp"
#include "db/stored_record.hpp"
#include "db/working_database.hpp"
#include "inventory/register_check.hpp"
#include "operations/source_kind.hpp"
#include "print/pdf_book.hpp"
#include "print/print_options.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ledvora {

// Each long operation hears of its progress through `progress`, which may also stop it by
// raising; the operation then fails as it would for any other reason. A reader's sentence that
// names no file comes with the source's name before it.
struct Operations {
    using Path = std::filesystem::path;
    std::function<std::int64_t(const Path& source, const Path& db, const ProgressCallback& progress)> import_iso;
    // Without `xrf`, the XRF file beside the master file.
    std::function<std::int64_t(const Path& source, const Path& db, const std::optional<Path>& xrf,
                               const ProgressCallback& progress)>
        import_mst;
    // A corrected workbook loaded back; returns the number of rows stored.
    std::function<std::int64_t(const Path& source, const Path& db, const ProgressCallback& progress)> import_excel;
    std::function<DisplayedRows(const Path& db)> rows;
    std::function<StoredRecord(const Path& db, std::int64_t record_id)> record;
    // The XRF file beside a master file; FileNotFound when there is none or more than one.
    std::function<Path(const Path& mst)> find_xrf;
    std::function<void(const Path& db, const Path& target, const ProgressCallback& progress)> excel;
    // The register check over the rows the book and the workbook use, in the book's order. The
    // progress counts the rows, read first (most of the time), then checked.
    std::function<std::vector<Finding>(const Path& db, const ProgressCallback& progress)> check;
    // The check's findings as a workbook of their own.
    std::function<void(const std::vector<Finding>& findings, const Path& target, const ProgressCallback& progress)>
        findings_workbook;
    // The book with options that passed their checks; a range with a bound must hold a printed
    // row, an open range prints whatever the database holds. Returns where the book ends.
    std::function<BookWritten(const Path& db, const Path& target, const PrintOptions& options,
                              const ProgressCallback& progress)>
        pdf;
};

Operations core_operations();

// The import of `kind` from the table: the number of records stored (rows, for a workbook).
std::int64_t import_source(const Operations& operations, SourceKind kind, const std::filesystem::path& source,
                           const std::filesystem::path& db, const std::optional<std::filesystem::path>& xrf,
                           const ProgressCallback& progress);

}  // namespace ledvora
