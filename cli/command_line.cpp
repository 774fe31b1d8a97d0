#include "cli/command_line.hpp"

#include "base/file_io.hpp"
#include "base/unicode.hpp"

#include <CLI/CLI.hpp>

#include <ostream>

namespace ledvora {

std::optional<std::string> path_extension(std::string_view utf8_path)
{
    return name_extension(path_to_utf8(path_from_utf8(utf8_path).filename()));
}

int run_command_line(const std::vector<std::string>& arguments, const Operations& operations, std::ostream& out,
                     std::ostream& err)
{
    CLI::App app{"Ледвора: инвентарна књига монографских публикација из CDS/ISIS базе", "ledvora"};
    std::string source;
    std::string db;
    std::string xlsx;
    std::string pdf;
    std::string xrf;
    app.add_option("iso", source, "ISO 2709 фајл или MST фајл базе");
    app.add_option("--db", db, "радна база (подразумевано inventarna.sqlite)");
    app.add_option("--xlsx", xlsx, "Excel фајл за исправке");
    app.add_option("--pdf", pdf, "PDF инвентарна књига");
    CLI::Option* xrf_option = app.add_option("--xrf", xrf, "XRF фајл уз MST фајл");

    // "--name=value" becomes "--name" "value", so an empty value after "=" stays empty
    // instead of taking the next argument.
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
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }

    try {
        if (source.empty()) return operations.gui();

        const std::filesystem::path db_path = path_from_utf8(db.empty() ? std::string("inventarna.sqlite") : db);
        const std::filesystem::path source_path = path_from_utf8(source);
        const std::optional<std::string> extension = path_extension(source);
        std::int64_t count = 0;
        if (extension && lower_case(*extension) == ".mst") {
            std::optional<std::filesystem::path> xrf_path;
            if (xrf_option->count() > 0) xrf_path = path_from_utf8(xrf);
            count = operations.import_mst(source_path, db_path, xrf_path);
        } else {
            count = operations.import_iso(source_path, db_path);
        }
        out << "Записи: " << count << '\n' << std::flush;
        if (!xlsx.empty()) operations.excel(db_path, path_from_utf8(xlsx));
        if (!pdf.empty()) operations.pdf(db_path, path_from_utf8(pdf));
        return 0;
    } catch (const std::exception& failure) {
        err << failure.what() << '\n' << std::flush;
        return 1;
    }
}

}  // namespace ledvora
