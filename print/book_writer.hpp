#pragma once
// Writes the book's PDF: the painter on every page, the table flowing over as many pages as
// it needs, each row measured once and drawn from what was measured. Rows are laid out on
// several threads, pages drawn on several more, each into a part of the file in a scratch file
// beside the target, and the parts joined into the target at the end.
#include "print/book_frame.hpp"
#include "base/progress.hpp"
#include "print/book_fonts.hpp"
#include "print/print_options.hpp"
#include "print/print_row.hpp"
#include "print/print_row_source.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ledvora::print {

struct BookSettings {
    std::int64_t start_page = 1;
    PageMargin page_margin = PageMargin::Top;
    PagePosition page_position = PagePosition::Center;
    // The summary's three lines, when it closes the table; the last one is bold.
    std::optional<std::array<std::string, 3>> summary;
    // The title page before the table and the certification page after it, when asked for.
    BookFrame frame;
};

// How many threads lay out the rows and how many draw the pages, each into a part of the file;
// 0 for as many as the process's cores call for. The book is the same whatever the numbers.
struct BookThreads {
    std::size_t typesetting = 0;
    std::size_t drawing = 0;
};

// What a written book holds.
struct BookPrinted {
    std::int64_t pages = 0;  // the pages numbered: the table's, and the certification page when there is one
    std::optional<std::string> last_number;  // the last row's inventory number; none without rows
};

// `rows` are the selected print rows with dates and codes as stored. Fails with the writer's or
// the file's own error; a failure while writing may leave a partial file at `target` (never a
// scratch file). `progress` hears of every page as it is laid out and handed on to be drawn, on
// the caller's thread; what it throws ends every thread and reaches the caller.
BookPrinted write_book(const BookFonts& fonts, const std::vector<PrintRow>& rows, const BookSettings& settings,
                       const std::filesystem::path& target, const ProgressCallback& progress = {},
                       BookThreads threads = {});
// The same with the rows taken one at a time from `rows`, on the thread that lays them out; a
// failure of the source fails the book.
BookPrinted write_book(const BookFonts& fonts, PrintRowSource rows, const BookSettings& settings,
                       const std::filesystem::path& target, const ProgressCallback& progress = {},
                       BookThreads threads = {});

}  // namespace ledvora::print
