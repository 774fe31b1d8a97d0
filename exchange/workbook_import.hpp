#pragma once
// Loads a corrected workbook into a working database.
#include "exchange/workbook_reader.hpp"

#include <cstdint>
#include <filesystem>

namespace ledvora {

// Reads the workbook whole and closes it, then replaces the database's content with its rows
// in one transaction; returns the number of rows stored. A failure leaves the database as it was.
std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db);

// The database half: schema, metadata, one record and one inventory row per workbook row.
void store_workbook_content(const WorkbookContent& content, const std::filesystem::path& db);

}  // namespace ledvora
