#pragma once
// Finding the parts of a workbook package: relationships, the active sheet, the shared strings
// and the styles. Relationship targets are resolved only to part names inside the archive.
#include "exchange/zip_archive.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// Limits for the package's small descriptive parts and for the sheet and its strings.
inline constexpr PartLimits SMALL_PART_LIMITS{std::uint64_t{64} << 20};
inline constexpr PartLimits LARGE_PART_LIMITS{std::uint64_t{1} << 30};

// The spreadsheet namespace in its transitional and strict forms.
bool is_spreadsheet_namespace(std::string_view uri);

struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // the resolved part name, without a leading "/"
};

// The part name that `target` names relative to `source_part` ("" for the package root), or
// nothing when it would leave the archive.
std::optional<std::string> resolve_part_name(std::string_view source_part, std::string_view target);

// The internal relationships of `part` ("" for the package itself); none when it has no
// relationships part.
std::vector<Relationship> read_relationships(const ZipArchive& archive, std::string_view part);

enum class DateSystem { Excel1900, Excel1904 };

struct WorkbookParts {
    std::string sheet;
    std::optional<std::string> shared_strings;
    std::optional<std::string> styles;
    DateSystem date_system = DateSystem::Excel1900;
};

// The workbook's active sheet (the one selected when it was last saved) and the parts that
// its cells refer to.
WorkbookParts find_workbook_parts(const ZipArchive& archive);

}  // namespace ledvora
