#pragma once
// Loads a corrected workbook into a working database.
#include <cstdint>
#include <filesystem>

namespace ledvora {

// Reads the workbook whole and closes it, then replaces the database's content with its rows
// in one transaction; returns the number of rows stored. A failure leaves the database as it was.
std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db);

}  // namespace ledvora
