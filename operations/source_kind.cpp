/*
 * Tells a source's kind from the last component of its path, without opening the file.
 */
#include "operations/source_kind.hpp"

#include "base/file_io.hpp"
#include "base/unicode.hpp"

namespace ledvora {

std::optional<std::string> path_extension(std::string_view utf8_path)
{
    // Folders are dropped first, so a dot in one is not taken for an extension: "izvoz.2/baza"
    // gives none.
    return name_extension(path_to_utf8(path_from_utf8(utf8_path).filename()));
}

std::optional<SourceKind> source_kind_of(const std::filesystem::path& file)
{
    const std::optional<std::string> extension = name_extension(path_to_utf8(file.filename()));
    // No extension becomes an empty string, which matches no kind.
    const std::string ending = extension ? lower_case(*extension) : std::string();
    if (ending == ".iso") return SourceKind::Iso;
    if (ending == ".mst") return SourceKind::Mst;
    if (ending == ".xlsx") return SourceKind::Excel;
    return std::nullopt;
}

SourceKind source_kind_or_iso(const std::filesystem::path& file)
{
    return source_kind_of(file).value_or(SourceKind::Iso);
}

}  // namespace ledvora
