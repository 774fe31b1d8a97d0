#pragma once
// What kind of source a file is, told by its name alone: one rule for the command line, the
// window's open buttons and a file dropped on the window.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

// What a load reads: an ISO 2709 export, a master file, or a corrected workbook.
enum class SourceKind { Iso, Mst, Excel };

// The extension of a path's final component: from its last dot, provided the name still holds
// a dot once its leading dots are removed. BAZA.MST gives .MST; ".mst" and "baza" give none.
std::optional<std::string> path_extension(std::string_view utf8_path);

// The kind a file's name ends in (.iso, .mst, .xlsx, in any letter case), if any.
std::optional<SourceKind> source_kind_of(const std::filesystem::path& file);

// The command line's reading of a source: a master file by .mst, a workbook by .xlsx, and any
// other name an ISO 2709 export.
SourceKind source_kind_or_iso(const std::filesystem::path& file);

}  // namespace ledvora
