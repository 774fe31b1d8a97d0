#pragma once
// Loads a corrected workbook into a working database.
#include "base/progress.hpp"

#include <cstdint>
#include <filesystem>

namespace ledvora {

// Replaces the database's content with the workbook's rows in one transaction, each row stored
// as it is read; returns the number of rows stored. A failure leaves the database as it was,
// and no file where there was none. `progress` hears of every row stored.
std::int64_t import_excel(const std::filesystem::path& src, const std::filesystem::path& db,
                          const ProgressCallback& progress = {});

}  // namespace ledvora
