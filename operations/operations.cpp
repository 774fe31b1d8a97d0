/*
 * Builds the table through which callers run imports, checks and exports, binding each entry to
 * the core function that does the work. Some entries only pass their arguments on; others add the
 * source's name to a failure, turn progress into rows and a share, or check the print options
 * first. import_source picks an import by kind and calls it through the table it is given, so an
 * entry replaced there takes effect.
 */
#include "operations/operations.hpp"

#include "base/source_context.hpp"
#include "exchange/findings_workbook.hpp"
#include "exchange/workbook_export.hpp"
#include "exchange/workbook_import.hpp"
#include "isis/find_xrf.hpp"
#include "print/pdf_book.hpp"
#include "print/print_checks.hpp"

namespace ledvora {

Operations core_operations()
{
    Operations operations;
    operations.import_iso = [](const auto& source, const auto& db, const auto& progress) {
        return naming_source(source, [&] { return import_iso(source, db, progress); });
    };
    operations.import_mst = [](const auto& source, const auto& db, const auto& xrf, const auto& progress) {
        return naming_source(source, [&] { return import_mst(source, db, xrf, progress); });
    };
    operations.import_excel = [](const auto& source, const auto& db, const auto& progress) {
        return import_excel(source, db, progress);
    };
    operations.rows = displayed_rows;
    operations.record = stored_record;
    operations.find_xrf = find_xrf;
    operations.excel = [](const auto& db, const auto& target, const auto& progress) { excel(db, target, progress); };
    operations.check = [](const auto& db, const auto& progress) {
        // The reading takes most of the time (the check itself about a fifth of it), so the share
        // done moves on once the rows are read and again when they are checked.
        const auto report = [&](std::size_t rows, double share) {
            // The callback may be empty, and calling an empty std::function throws, so it is
            // tested first.
            if (progress) progress({static_cast<std::int64_t>(rows), share});
        };
        // The count handed over during reading is ignored and 0 rows are reported; the call still
        // matters, because it lets the callback stop the run by raising.
        const ExportedRows exported = export_rows_with_records(db, [&](std::size_t) { report(0, 0.0); });
        report(exported.rows.size(), 0.8);
        std::vector<Finding> findings = register_check(exported.rows, exported.record_ids);
        report(exported.rows.size(), 1.0);
        return findings;
    };
    operations.findings_workbook = [](const auto& findings, const auto& target, const auto& progress) {
        write_findings_workbook(target, findings, progress);
    };
    operations.pdf = [](const auto& db, const auto& target, const auto& options, const auto& progress) {
        // Without a bound the range is the default one: an empty catalogue still gets its book.
        return pdf(db, target, passed(check_print_options(options, db, OpenRange::Default)), progress);
    };
    return operations;
}

std::int64_t import_source(const Operations& operations, SourceKind kind, const std::filesystem::path& source,
                           const std::filesystem::path& db, const std::optional<std::filesystem::path>& xrf,
                           const ProgressCallback& progress)
{
    switch (kind) {
    case SourceKind::Excel: return operations.import_excel(source, db, progress);
    case SourceKind::Mst: return operations.import_mst(source, db, xrf, progress);
    case SourceKind::Iso: break;
    }
    // Iso leaves the switch by its break and is imported here.
    return operations.import_iso(source, db, progress);
}

}  // namespace ledvora
