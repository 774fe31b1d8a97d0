#include "cli/command_line.hpp"

#include "base/failure_text.hpp"
#include "base/file_io.hpp"
#include "base/same_file.hpp"
#include "base/unicode.hpp"
#include "base/version.hpp"
#include "cli/progress_line.hpp"
#include "isis/find_xrf.hpp"
#include "print/print_checks.hpp"

#include <CLI/CLI.hpp>

#include <memory>
#include <tuple>
#include <ostream>
#include <utility>

namespace ledvora {

std::optional<std::string> path_extension(std::string_view utf8_path)
{
    return name_extension(path_to_utf8(path_from_utf8(utf8_path).filename()));
}

namespace {

// The help's option lines with their descriptions in one column. The parser pads the names
// by bytes, which pushes a description after a Cyrillic value name (two bytes a letter) out of
// line; here they are padded by the columns they take on the screen.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool is_positional) const override
    {
        std::string line = "  " + make_option_name(option, is_positional) + make_option_opts(option);
        const std::string description = make_option_desc(option);
        if (!description.empty()) {
            const std::size_t width = display_width(line);
            if (width >= column_width_) {
                line += '\n' + std::string(column_width_, ' ');
            } else {
                line += std::string(column_width_ - width, ' ');
            }
            for (const char c : description) {
                line += c;
                if (c == '\n') line += std::string(column_width_, ' ');
            }
        }
        return line + '\n';
    }
};

// The argument parser's texts in Serbian.
void use_serbian_texts(CLI::App& app)
{
    app.set_help_flag("-h,--help", "приказује ову помоћ и завршава")->group("Опције");
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->label("Usage", "Употреба");
    formatter->label("OPTIONS", "ОПЦИЈЕ");
    formatter->label("Positionals", "Аргументи");
    formatter->label("TEXT", "ПУТАЊА");
    formatter->label("REQUIRED", "ОБАВЕЗНО");
    app.formatter(formatter);
}

// One Serbian sentence for a command line the parser refused.
std::string parse_failure_text(const CLI::App& app, const CLI::ParseError& error)
{
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::string extras;
        for (const std::string& extra : app.remaining()) extras += (extras.empty() ? "" : ", ") + extra;
        return "Непознати или сувишни аргументи: " + extras + ".";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && what.starts_with("--")) {
        return "Опција " + what.substr(0, what.find(':')) + " тражи вредност.";
    }
    return "Командна линија није исправна.";
}

// Every file the run writes against every other file it reads or writes, before anything is
// written.
void check_distinct_files(const std::filesystem::path& source, const std::optional<std::filesystem::path>& xrf,
                          const std::filesystem::path& db, const std::optional<std::filesystem::path>& xlsx,
                          const std::optional<std::filesystem::path>& pdf)
{
    check_not_same_file("радну базу", db, "извор", source);
    if (xrf) check_not_same_file("радну базу", db, "XRF фајл", *xrf);
    for (const auto& [output, role] : {std::pair{xlsx, "Excel фајл"}, std::pair{pdf, "PDF фајл"}}) {
        if (!output) continue;
        check_not_same_file(role, *output, "извор", source);
        if (xrf) check_not_same_file(role, *output, "XRF фајл", *xrf);
        check_not_same_file(role, *output, "радна база", db);
    }
    if (xlsx && pdf) check_not_same_file("PDF фајл", *pdf, "Excel фајл", *xlsx);
}

// The print options as the command line gives them.
struct PrintOptionTexts {
    std::string first;
    std::string last;
    std::string start_page = "1";
    std::string page_margin = "top";
    std::string page_position = "center";
    bool no_summary = false;
    const CLI::Option* first_option = nullptr;
    const CLI::Option* last_option = nullptr;
};

// The print options as the command line gives them, checked by the book's checks that need no
// rows, so that a bad value fails before the import has replaced the working database.
PrintOptions checked_print_options(const PrintOptionTexts& texts)
{
    PrintOptions options;
    // The place comes first among the checks; its texts become the enumerations here.
    std::tie(options.page_margin, options.page_position) = parse_page_number_place(texts.page_margin, texts.page_position);
    options.start_page = texts.start_page;
    const auto given = [](const CLI::Option* option, const std::string& value) {
        return option->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
    };
    options.first = given(texts.first_option, texts.first);
    options.last = given(texts.last_option, texts.last);
    options.show_summary = !texts.no_summary;
    return passed(check_print_options(options));
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments, const Operations& operations, std::ostream& out,
                     std::ostream& err, const TerminalWriter& terminal)
{
    CLI::App app{"Ледвора: инвентарна књига монографских публикација из CDS/ISIS базе", "ledvora"};
    use_serbian_texts(app);
    // Options start with "-" everywhere: on Windows CLI11 would also take "/name" for one, and
    // a path from the root of the drive ("/knjige/baza.iso") would not reach the program.
    app.allow_windows_style_options(false);
    std::string source;
    std::string db;
    std::string xlsx;
    std::string pdf;
    std::string xrf;
    app.add_option("извор", source, "ISO 2709 фајл, MST фајл базе или исправљени Excel фајл (.xlsx) за поновно учитавање");
    app.add_option("--db", db, "радна база (подразумевано inventarna.sqlite)")->group("Опције");
    app.add_option("--xlsx", xlsx, "Excel фајл за исправке")->group("Опције");
    app.add_option("--pdf", pdf, "PDF инвентарна књига")->group("Опције");
    CLI::Option* xrf_option = app.add_option("--xrf", xrf, "XRF фајл уз MST фајл")->group("Опције");
    PrintOptionTexts print_texts;
    const std::string print_group = "Опције PDF књиге";
    print_texts.first_option =
        app.add_option("--first", print_texts.first, "први инвентарни број у књизи (без ње: од почетка)")
            ->type_name("БРОЈ")
            ->group(print_group);
    print_texts.last_option =
        app.add_option("--last", print_texts.last, "последњи инвентарни број у књизи (без ње: до краја)")
            ->type_name("БРОЈ")
            ->group(print_group);
    app.add_option("--start-page", print_texts.start_page, "број прве странице (подразумевано 1)")
        ->type_name("БРОЈ")
        ->group(print_group);
    app.add_option("--page-margin", print_texts.page_margin,
                   "маргина броја странице: top (горња, подразумевано) или bottom (доња)")
        ->type_name("top|bottom")
        ->group(print_group);
    app.add_option("--page-position", print_texts.page_position,
                   "позиција броја странице: center (средња, подразумевано) или right (десна)")
        ->type_name("center|right")
        ->group(print_group);
    app.add_flag("--no-summary", print_texts.no_summary, "без статистичких података на крају књиге")->group(print_group);
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + std::string(PROGRAM_VERSION),
                         "приказује назив и верзију програма и завршава")
        ->group("Опције");

    // CLI11 takes its arguments last first (it takes each from the back of the vector), without
    // the program's name. "--name=value" becomes "--name" "value", so an empty value after "="
    // stays empty instead of taking the next argument.
    std::vector<std::string> reversed;
    for (auto it = arguments.rbegin(); it != arguments.rend() && std::next(it) != arguments.rend(); ++it) {
        const std::size_t equals = it->find('=');
        if (it->starts_with("--") && equals != std::string::npos) {
            reversed.push_back(it->substr(equals + 1));
            reversed.push_back(it->substr(0, equals));
        } else {
            reversed.push_back(*it);
        }
    }
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help() << std::flush;
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n' << std::flush;
        return 0;
    } catch (const CLI::ParseError& error) {
        err << parse_failure_text(app, error) << "\nПомоћ: ledvora --help\n" << std::flush;
        return 2;
    }

    try {
        if (source.empty()) return operations.gui();

        const std::filesystem::path db_path = path_from_utf8(db.empty() ? std::string("inventarna.sqlite") : db);
        const std::filesystem::path source_path = path_from_utf8(source);
        const std::optional<std::string> extension = path_extension(source);
        const std::string lower_extension = extension ? lower_case(*extension) : std::string();
        const bool master_file = lower_extension == ".mst";
        const bool workbook = lower_extension == ".xlsx";
        std::optional<std::filesystem::path> xrf_path;
        if (master_file && xrf_option->count() > 0) xrf_path = path_from_utf8(xrf);
        std::optional<std::filesystem::path> found_xrf = xrf_path;
        if (master_file && !found_xrf) {
            try {
                found_xrf = find_xrf(source_path);
            } catch (...) {
                // The import reports a missing XRF file in its turn.
            }
        }
        const auto output = [](const std::string& value) {
            return value.empty() ? std::nullopt : std::optional<std::filesystem::path>(path_from_utf8(value));
        };
        check_distinct_files(source_path, found_xrf, db_path, output(xlsx), output(pdf));
        const PrintOptions print_options = checked_print_options(print_texts);
        // Cleared when it goes out of scope, before a failure is reported.
        ProgressLine progress(terminal);
        std::int64_t count = 0;
        if (workbook) {
            count = operations.import_excel(source_path, db_path);
        } else if (master_file) {
            count = operations.import_mst(source_path, db_path, xrf_path, progress.step("Прочитано записа"));
        } else {
            count = operations.import_iso(source_path, db_path, progress.step("Прочитано записа"));
        }
        progress.clear();
        out << "Записи: " << count << '\n' << std::flush;
        if (!xlsx.empty()) {
            operations.excel(db_path, path_from_utf8(xlsx), progress.step("Уписано редова у Excel фајл"));
            progress.clear();
        }
        if (!pdf.empty()) {
            operations.pdf(db_path, path_from_utf8(pdf), print_options, progress.step("Сложено страница PDF књиге"));
            progress.clear();
        }
        return 0;
    } catch (...) {
        err << failure_text(std::current_exception()) << '\n' << std::flush;
        return 1;
    }
}

}  // namespace ledvora
