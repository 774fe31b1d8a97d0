#pragma once
// The command line: one unattended conversion of a source, or the desktop when no source is
// named. It holds no conversion logic; it picks the reader by extension and calls the
// operations in their fixed order.
#include "base/progress.hpp"
#include "cli/terminal.hpp"
#include "print/print_options.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// Each long operation takes the progress callback of its step (empty when nothing is shown).
struct Operations {
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db,
                               const ProgressCallback& progress)>
        import_iso;
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf, const ProgressCallback& progress)>
        import_mst;
    // A corrected workbook loaded back; returns the number of rows stored.
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db)> import_excel;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target,
                       const ProgressCallback& progress)>
        excel;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target,
                       const PrintOptions& options, const ProgressCallback& progress)>
        pdf;
    std::function<int()> gui;
};

// The real operations of the program, with the window that `gui` opens: the desktop's own, or
// on Windows the console program's start of the window program.
Operations program_operations(std::function<int()> gui);

// `arguments` are UTF-8, the program name first. Returns the exit status. With a terminal,
// the progress of each step is shown on it; standard output never shows it.
int run_command_line(const std::vector<std::string>& arguments, const Operations& operations, std::ostream& out,
                     std::ostream& err, const TerminalWriter& terminal = {});

// The extension of a path's final component: from its last dot, provided the name still holds
// a dot once its leading dots are removed. BAZA.MST gives .MST; ".mst" and "baza" give none.
std::optional<std::string> path_extension(std::string_view utf8_path);

}  // namespace ledvora
