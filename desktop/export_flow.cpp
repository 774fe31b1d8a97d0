#include "desktop/export_flow.hpp"

#include "base/failure.hpp"
#include "base/quoted_name.hpp"
#include "base/same_file.hpp"
#include "db/catalogue_metadata.hpp"
#include "desktop/book_memory.hpp"
#include "desktop/common/qt_text.hpp"
#include "desktop/jobs/job_progress.hpp"
#include "desktop/replaced_catalogue.hpp"
#include "desktop/settings/ui_settings.hpp"
#include "operations/distinct_files.hpp"

namespace ledvora {

namespace {

constexpr const char* OPEN_FILE = "Отвори датотеку";
constexpr const char* SHOW_IN_FOLDER = "Прикажи у фолдеру";

void saved(const ExportParts& parts, const std::string& target)
{
    const std::string message = "Сачувано: " + target;
    finish(parts.jobs, message);
    const std::string choice = ask_information(parts.dialogs, "Извоз је завршен", message, {OPEN_FILE, SHOW_IN_FOLDER});
    try {
        if (choice == OPEN_FILE) parts.operations.open_file(utf8_path(target));
        if (choice == SHOW_IN_FOLDER) parts.operations.show_in_folder(utf8_path(target));
    } catch (...) {
        // The file is written; only the opening failed, so the status keeps saying it is saved.
        parts.jobs.view.show_error(parts.jobs.describe(std::current_exception()));
    }
}

std::string_view folder_key(ExportKind kind)
{
    return kind == ExportKind::Excel ? EXCEL_FOLDER_KEY : PDF_FOLDER_KEY;
}

// What an export must not write over: the files the catalogue was loaded from, and its database.
RunFiles loaded_files(const LoadedCatalogue& loaded)
{
    RunFiles files;
    files.source = loaded.source;
    files.xrf = loaded.xrf;
    files.db = loaded.db;
    return files;
}

bool is_loaded_file(const LoadedCatalogue& loaded, const std::filesystem::path& file)
{
    for (const std::optional<std::filesystem::path>& own : {loaded.source, loaded.xrf, loaded.db}) {
        if (own && same_file(*own, file)) return true;
    }
    return false;
}

// Where the save dialog opens: the folder last used for this kind of output (else the source's
// own folder), with the source's name and `ending` (the kind's extension) proposed; never a file the
// catalogue was loaded from (a workbook loaded back proposes "ispravke-2.xlsx").
std::string proposed_target(const ExportParts& parts, ExportKind kind, const std::string& ending)
{
    const std::filesystem::path source = parts.loaded.source.value_or(*parts.loaded.db);
    std::filesystem::path folder = source.parent_path();
    try {
        if (const std::optional<std::string> remembered = remembered_folder(parts.operations.app_data_dir(),
                                                                            folder_key(kind))) {
            std::error_code error;
            if (std::filesystem::is_directory(utf8_path(*remembered), error)) folder = utf8_path(*remembered);
        }
    } catch (const std::exception&) {
        // No settings to read: the source's folder will do.
    }
    const std::string stem = path_text(folder / source.stem());
    std::string proposed = stem + ending;
    for (int n = 2; is_loaded_file(parts.loaded, utf8_path(proposed)); ++n) {
        proposed = stem;
        proposed.append("-").append(std::to_string(n)).append(ending);
    }
    return proposed;
}

void remember_target_folder(const ExportParts& parts, ExportKind kind, const std::string& target)
{
    try {
        remember_folder(parts.operations.app_data_dir(), folder_key(kind), path_text(utf8_path(target).parent_path()));
    } catch (const std::exception&) {
        // A folder not remembered costs the librarian one more step next time, nothing more.
    }
}

// On the job's thread, before anything is written: the database may have been replaced since the
// window looked, while the librarian chose the target.
void require_identity(const std::filesystem::path& db, const std::optional<std::string>& identity)
{
    if (load_identity(db) != identity) {
        throw Failure("Радну базу " + quoted_name(path_text(db)) +
                      " је у међувремену заменило друго учитавање, па извоз није урађен; учитајте је поново.");
    }
}

// The target the librarian chooses in the save dialog, named `ending` after the source; empty
// when the dialog is cancelled. The same check the command line makes follows: the librarian's
// sources stay as they are, whatever the save dialog's own question about replacing was answered.
std::string asked_target(const ExportParts& parts, ExportKind kind, NativeDialogOptions options,
                         const std::string& ending, const char* role)
{
    options.initial_path = proposed_target(parts, kind, ending);
    std::string target = ask_for_save_path(parts.dialogs, options);
    if (target.empty()) return target;
    RunFiles files = loaded_files(parts.loaded);
    files.outputs.push_back({role, utf8_path(target)});
    check_distinct_files(files);
    remember_target_folder(parts, kind, target);
    return target;
}

// The target asked for, then the workbook or the book written as a job.
void write_export(const ExportParts& parts, ExportKind kind, const std::optional<PrintOptions>& print_options)
{
    const bool workbook = kind == ExportKind::Excel;
    const std::string extension = workbook ? ".xlsx" : ".pdf";
    NativeDialogOptions options;
    options.title = "Сачувај извоз";
    options.default_extension = extension;
    options.filters = {{workbook ? ".XLSX" : ".PDF", "*" + extension}};
    const std::string target = asked_target(parts, kind, options, extension, workbook ? "Excel фајл" : "PDF фајл");
    if (target.empty()) return;

    const std::filesystem::path source = *parts.loaded.db;
    const std::optional<std::string> identity = parts.loaded.identity;
    auto progress = std::make_shared<JobProgress>(workbook ? "Редови" : "Стране");
    if (workbook) {
        start_typed_job<void>(
            parts.jobs,
            [excel = parts.operations.excel, source, identity, target, progress] {
                require_identity(source, identity);
                excel(source, utf8_path(target), progress_reporter(progress));
            },
            [parts, target] { saved(parts, target); }, progress);
    } else {
        start_typed_job<BookWritten>(
            parts.jobs,
            [pdf = parts.operations.pdf, source, identity, target, chosen = *print_options, progress] {
                require_identity(source, identity);
                return pdf(source, utf8_path(target), chosen, progress_reporter(progress));
            },
            [parts, source, target](const BookWritten& written) {
                remember_book_end(parts.operations.app_data_dir, source, written);
                saved(parts, target);
            },
            progress);
    }
}

}  // namespace

void export_to(const ExportParts& parts, ExportKind kind)
{
    if (!parts.loaded.db) throw Failure(NOTHING_LOADED);
    if (!still_loaded(parts.dialogs, parts.loaded, parts.reload)) return;
    if (kind == ExportKind::Excel) {
        write_export(parts, kind, std::nullopt);
        return;
    }
    const std::optional<PrintOptions> print_options = parts.choose_pdf_range();
    if (!print_options) return;
    parts.check_before_book(*print_options,
                            [parts, chosen = *print_options] { write_export(parts, ExportKind::Pdf, chosen); });
}

void save_findings(const ExportParts& parts, std::vector<Finding> findings)
{
    if (!parts.loaded.db) throw Failure(NOTHING_LOADED);
    NativeDialogOptions options;
    options.title = "Сачувај Excel фајл провере";
    options.default_extension = ".xlsx";
    options.filters = {{"Excel датотеке", "*.xlsx"}};
    const std::string target = asked_target(parts, ExportKind::Excel, options, "-провера.xlsx", "Excel фајл провере");
    if (target.empty()) return;

    auto progress = std::make_shared<JobProgress>("Налази");
    start_typed_job<void>(
        parts.jobs,
        [write = parts.operations.findings_workbook, findings = std::move(findings), target, progress] {
            write(findings, utf8_path(target), progress_reporter(progress));
        },
        [parts, target] { saved(parts, target); }, progress);
}

}  // namespace ledvora
