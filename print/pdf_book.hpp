#pragma once
// The inventory book as an A4 PDF, read from a working database.
#include "print/print_options.hpp"

#include <filesystem>

namespace ledvora {

// Writes the book of `db` to `target`. The checks run in this order, before anything is
// written: the page number's place, the start page, the fonts, the range (before any row is
// read).
void pdf(const std::filesystem::path& db, const std::filesystem::path& target, const PrintOptions& options = {});

}  // namespace ledvora
