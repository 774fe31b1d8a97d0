#include "desktop/export_flow.hpp"

#include "base/failure.hpp"
#include "desktop/qt_text.hpp"

namespace ledvora {

namespace {

void saved(MainWindow& main, const std::string& target)
{
    const std::string message = "Сачувано: " + target;
    finish(main.jobs, message);
    show_information(main, "Извоз је завршен", message);
}

}  // namespace

void export_to(MainWindow& main, ExportKind kind)
{
    if (!main.db) throw Failure("Прво учитајте ISO, MST или Excel фајл.");
    std::optional<PrintOptions> print_options;
    if (kind == ExportKind::Pdf) {
        print_options = main.choose_pdf_range();
        if (!print_options) return;
    }
    const bool workbook = kind == ExportKind::Excel;
    const std::string extension = workbook ? ".xlsx" : ".pdf";
    NativeDialogOptions options;
    options.title = "Сачувај извоз";
    options.default_extension = extension;
    options.filters = {{workbook ? ".XLSX" : ".PDF", "*" + extension}};
    const std::string target = ask_for_path(main, main.dialogs.save_file, options);
    if (target.empty()) return;

    const std::filesystem::path source = *main.db;
    const DesktopOperations& operations = main.operations;
    const auto done = [&main, target] { saved(main, target); };
    if (workbook) {
        start_typed_job<void>(
            main.jobs, [excel = operations.excel, source, target] { excel(source, utf8_path(target)); }, done);
    } else {
        start_typed_job<void>(
            main.jobs,
            [pdf = operations.pdf, source, target, chosen = *print_options] { pdf(source, utf8_path(target), chosen); },
            done);
    }
}

}  // namespace ledvora
