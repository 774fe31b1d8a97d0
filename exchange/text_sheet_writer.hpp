#pragma once
// One sheet of text cells in a workbook of this program: a header row in the header style,
// frozen and filtered, then the data rows, every value a text cell. Written under a temporary
// name beside the target and moved into place only when it is complete.
#include "base/progress.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// An error reported by the workbook writer library, with its Serbian cause.
struct WorkbookWriterError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one sheet holds the header and at most SHEET_ROWS - 1 data rows; fails with the
// librarian's sentence naming the workbook `target` for more.
void check_rows_fit_sheet(std::size_t rows, const std::filesystem::path& target);

struct TextSheetLayout {
    std::string_view name;
    // Row 1, every cell in the header style; an empty text is a blank cell in that style.
    std::vector<std::string> header;
    std::size_t filtered_columns = 0;  // the filter spans the first this many columns
    std::size_t frozen_columns = 0;    // frozen beside the header row
    std::span<const double> widths;    // of the first columns, in the width of one digit
    // The column of the inventory number, which names a row in a failure; columns holds the
    // data columns, each row's cells being that many.
    std::size_t number_column = 0;
    std::size_t columns = 0;
};

// The cells of one data row, `columns` of them.
using SheetCells = std::vector<std::string>;
using CellsSink = std::function<void(SheetCells&&)>;

// The data rows of a sheet, handed over one at a time, so that a sheet of a million rows is
// never held whole.
struct TextSheetRows {
    std::size_t count = 0;
    // Hands the `count` rows to the sink in order; called once, on a thread of its own.
    std::function<void(const CellsSink&)> read;
};

// Writes the sheet. More rows than a sheet holds fail before any is read; a value the format
// cannot hold, or a failure of the reading, fails the writing and leaves the target as it was.
// The rows are read ahead on a thread of their own, where each is also checked and escaped.
// `progress` hears of every row written.
void write_text_sheet(const std::filesystem::path& target, const TextSheetLayout& layout, const TextSheetRows& rows,
                      const ProgressCallback& progress = {});

}  // namespace ledvora
