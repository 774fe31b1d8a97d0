#pragma once
// The inventory book as an A4 PDF, read from a working database.
#include "base/progress.hpp"
#include "print/print_options.hpp"

#include <filesystem>

namespace ledvora {

// Writes the book of `db` to `target`. The checks run in this order, before anything is
// written: the page number's place, the start page, the fonts, the range (before any row is
// read). `progress` hears of every page as it is laid out and handed on to be drawn.
void pdf(const std::filesystem::path& db, const std::filesystem::path& target, const PrintOptions& options = {},
         const ProgressCallback& progress = {});

}  // namespace ledvora
