#pragma once
// The command line's arguments read into what the run asks for, with the parser's texts in
// Serbian. Nothing is checked here beyond the arguments' form: the files and the print options
// are checked when the conversion starts.
#include <optional>
#include <string>
#include <vector>

namespace ledvora {

// The print options as the command line gives them, as texts.
struct PrintOptionTexts {
    std::optional<std::string> first;  // absent: from the first number
    std::optional<std::string> last;   // absent: to the last
    std::string start_page = "1";
    std::string page_margin = "top";
    std::string page_position = "center";
    bool no_summary = false;
    bool title_page = false;
    bool certification = false;
    std::string library;  // the library's name for those two pages
};

// One conversion, each path UTF-8; an empty text is an absent value, except for the XRF file,
// which is used as given once the option is there.
struct ConversionRequest {
    std::string source;
    std::string db;
    std::string xlsx;
    std::string pdf;
    std::string check;  // the findings workbook of the register check
    std::optional<std::string> xrf;
    PrintOptionTexts print;
};

struct ParsedCommandLine {
    enum class Outcome {
        Window,   // no source: the desktop opens
        Convert,  // `conversion` is what to do
        Answer,   // `text` goes to standard output (the help, the version), then success
        Refused,  // `text` is the one Serbian sentence of a malformed command line
    };
    Outcome outcome = Outcome::Window;
    std::string text;
    ConversionRequest conversion;
};

// `arguments` are UTF-8, the program name first.
ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments);

}  // namespace ledvora
