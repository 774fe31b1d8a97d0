#pragma once
// The inventory book as an A4 PDF, read from a working database.
#include "base/progress.hpp"
#include "print/print_options.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ledvora {

// Where a written book ends, so that the next instalment can go on from there.
struct BookWritten {
    std::optional<std::string> last_number;  // the last row's inventory number; none without rows
    std::int64_t last_page = 0;              // the number the last page carries
};

// Writes the book of `db` to `target`. The checks run in this order, before anything is
// written: the page number's place, the start page, the fonts, the range (before any row is
// read). `progress` hears of every page as it is laid out and handed on to be drawn. With the
// title page the book opens with it, unnumbered; with the certification page it closes with it,
// numbered as the page after the table's last, which the result then names.
BookWritten pdf(const std::filesystem::path& db, const std::filesystem::path& target, const PrintOptions& options = {},
                const ProgressCallback& progress = {});

}  // namespace ledvora
