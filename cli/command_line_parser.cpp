#include "cli/command_line_parser.hpp"

#include "base/unicode.hpp"
#include "base/version.hpp"

#include <CLI/CLI.hpp>

#include <memory>

namespace ledvora {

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

// CLI11 takes its arguments last first (it takes each from the back of the vector), without
// the program's name. "--name=value" becomes "--name" "value", so an empty value after "="
// stays empty instead of taking the next argument.
std::vector<std::string> parser_arguments(const std::vector<std::string>& arguments)
{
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
    return reversed;
}

// The value of an option that was given, even an empty one; nothing when it was not.
std::optional<std::string> given(const CLI::Option* option, const std::string& value)
{
    return option->count() > 0 ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments)
{
    CLI::App app{"Ледвора: инвентарна књига монографских публикација из CDS/ISIS базе", "ledvora"};
    use_serbian_texts(app);
    // Options start with "-" everywhere: on Windows CLI11 would also take "/name" for one, and
    // a path from the root of the drive ("/knjige/baza.iso") would not reach the program.
    app.allow_windows_style_options(false);
    ConversionRequest request;
    std::string xrf;
    std::string first;
    std::string last;
    app.add_option("извор", request.source,
                   "ISO 2709 фајл, MST фајл базе или исправљени Excel фајл (.xlsx) за поновно учитавање");
    app.add_option("--db", request.db, "радна база (подразумевано inventarna.sqlite)")->group("Опције");
    app.add_option("--xlsx", request.xlsx, "Excel фајл за исправке")->group("Опције");
    app.add_option("--pdf", request.pdf, "PDF инвентарна књига")->group("Опције");
    app.add_option("--check", request.check, "Excel фајл са налазима провере података пре штампе")->group("Опције");
    const CLI::Option* xrf_option = app.add_option("--xrf", xrf, "XRF фајл уз MST фајл")->group("Опције");
    PrintOptionTexts& print = request.print;
    const std::string print_group = "Опције PDF књиге";
    const CLI::Option* first_option = app.add_option("--first", first,
                                                     "први инвентарни број у књизи (без ње: од почетка)")
                                          ->type_name("БРОЈ")
                                          ->group(print_group);
    const CLI::Option* last_option = app.add_option("--last", last,
                                                    "последњи инвентарни број у књизи (без ње: до краја)")
                                         ->type_name("БРОЈ")
                                         ->group(print_group);
    app.add_option("--start-page", print.start_page, "број прве странице (подразумевано 1)")
        ->type_name("БРОЈ")
        ->group(print_group);
    app.add_option("--page-margin", print.page_margin,
                   "маргина броја странице: top (горња, подразумевано) или bottom (доња)")
        ->type_name("top|bottom")
        ->group(print_group);
    app.add_option("--page-position", print.page_position,
                   "позиција броја странице: center (средња, подразумевано) или right (десна)")
        ->type_name("center|right")
        ->group(print_group);
    app.add_flag("--no-summary", print.no_summary, "без статистичких података на крају књиге")->group(print_group);
    app.add_flag("--title-page", print.title_page, "насловна страна на почетку књиге")->group(print_group);
    app.add_flag("--certification", print.certification, "страна за оверу на крају књиге")->group(print_group);
    app.add_option("--library", print.library, "назив библиотеке за насловну страну и страну за оверу")
        ->type_name("НАЗИВ")
        ->group(print_group);
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + std::string(PROGRAM_VERSION),
                         "приказује назив и верзију програма и завршава")
        ->group("Опције");

    ParsedCommandLine parsed;
    try {
        app.parse(parser_arguments(arguments));
    } catch (const CLI::CallForHelp&) {
        parsed.outcome = ParsedCommandLine::Outcome::Answer;
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        parsed.outcome = ParsedCommandLine::Outcome::Answer;
        parsed.text = std::string(version.what()) + '\n';
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.outcome = ParsedCommandLine::Outcome::Refused;
        parsed.text = parse_failure_text(app, error);
        return parsed;
    }
    request.xrf = given(xrf_option, xrf);
    print.first = given(first_option, first);
    print.last = given(last_option, last);
    // Options given together with no source are ignored: the window opens.
    parsed.outcome = request.source.empty() ? ParsedCommandLine::Outcome::Window : ParsedCommandLine::Outcome::Convert;
    parsed.conversion = std::move(request);
    return parsed;
}

}  // namespace ledvora
