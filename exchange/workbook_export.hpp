#pragma once
// Writes the rows of a working database into the correction workbook.
#include "exchange/workbook_writer.hpp"

#include <filesystem>

namespace ledvora {

// The database's rows expanded to one inventory number each and ordered, under the labels,
// with the bibliographic record count in the marker cell.
// `progress` hears of every row written.
void excel(const std::filesystem::path& db, const std::filesystem::path& target, const ProgressCallback& progress = {});

}  // namespace ledvora
