#pragma once
// The command line: one unattended conversion of a source, or the desktop when no source is
// named. It holds no conversion logic; it picks the reader by extension and calls the
// operations in their fixed order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

struct Operations {
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db)> import_iso;
    std::function<std::int64_t(const std::filesystem::path& source, const std::filesystem::path& db,
                               const std::optional<std::filesystem::path>& xrf)>
        import_mst;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target)> excel;
    std::function<void(const std::filesystem::path& db, const std::filesystem::path& target)> pdf;
    std::function<int()> gui;
};

// The real operations of the program.
Operations program_operations();

// `arguments` are UTF-8, the program name first. Returns the exit status.
int run_command_line(const std::vector<std::string>& arguments, const Operations& operations, std::ostream& out,
                     std::ostream& err);

// The extension of a path's final component: from its last dot, provided the name still holds
// a dot once its leading dots are removed. BAZA.MST gives .MST; ".mst" and "baza" give none.
std::optional<std::string> path_extension(std::string_view utf8_path);

}  // namespace ledvora
