#pragma once
// Lays out the book's data rows on threads of their own while the pages are drawn, so that
// the work shares the machine's cores. Each row is laid out once; a text that a column
// repeated lately is laid out only the first time.
#include "print/book_fonts.hpp"
#include "print/paragraph.hpp"
#include "print/print_row.hpp"
#include "print/set_text.hpp"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ledvora {

struct TypesetRow {
    std::array<std::shared_ptr<const SetParagraph>, PRINT_COLUMN_COUNT> cells;
    int lines = 1;  // the most lines of any cell, at least one
};

// What laying out data rows needs, all of it used by one thread at a time.
struct RowSetting {
    PangoContext* context = nullptr;
    PreparedStyle style;
    FontKeeper* fonts = nullptr;
    std::array<std::unordered_map<std::string, std::shared_ptr<const SetParagraph>>, PRINT_COLUMN_COUNT> recent;
};

// One data row: the date formatted, the codes mapped, each cell wrapped to its column.
TypesetRow typeset_row(RowSetting& setting, const PrintRow& row);

// Typesets `rows` on `threads` threads, each with fonts of its own, taking runs of neighbouring
// rows in turn (the copies of one book stay together), a bounded number ahead of the taker.
class RowTypesetter {
public:
    RowTypesetter(const std::vector<PrintRow>& rows, const BookFonts& fonts, std::size_t threads);
    RowTypesetter(const RowTypesetter&) = delete;
    RowTypesetter& operator=(const RowTypesetter&) = delete;
    ~RowTypesetter();  // the threads are asked to stop and joined

    // The next row in order. A failure on a thread is raised here, unchanged.
    TypesetRow next();

private:
    struct Worker {
        GObjectPtr<PangoFontMap> font_map;
        GObjectPtr<PangoContext> context;
        FontKeeper fonts;  // outlives the rows handed out: the typesetter outlives their drawing
        RowSetting setting;
        std::deque<TypesetRow> ready;
    };
    void run(Worker& worker, std::size_t first_run, const std::vector<PrintRow>& rows, std::stop_token stop);

    std::vector<std::unique_ptr<Worker>> workers_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::exception_ptr failure_;
    std::size_t taken_ = 0;
    std::vector<std::jthread> threads_;  // last: started after, and joined before, what they use
};

}  // namespace ledvora
