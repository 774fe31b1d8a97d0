#pragma once
// Lays out the book's data rows on a thread of its own while the pages are drawn, so that
// the work shares the machine's cores. Each row is laid out once; a text that a column
// repeated lately is laid out only the first time.
#include "print/paragraph.hpp"
#include "print/print_row.hpp"
#include "print/print_row_source.hpp"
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

namespace ledvora::print {

struct TypesetRow {
    std::string number;  // the row's inventory number, to name it in a failure
    std::array<std::shared_ptr<const SetParagraph>, PRINT_COLUMN_COUNT> cells;
    int lines = 1;  // the most lines of any cell, at least one
};

// Texts of one column laid out lately, in two generations: when the newer one is full it
// becomes the older one, and a text found in the older one moves back into the newer one.
struct RecentTexts {
    std::unordered_map<std::string, std::shared_ptr<const SetParagraph>> newer;
    std::unordered_map<std::string, std::shared_ptr<const SetParagraph>> older;
};

// What laying out data rows needs, all of it used by one thread at a time.
struct RowSetting {
    PangoContext* context = nullptr;
    PreparedStyle style;
    FontKeeper* fonts = nullptr;
    std::array<RecentTexts, PRINT_COLUMN_COUNT> recent_short;
    std::array<RecentTexts, PRINT_COLUMN_COUNT> recent_long;
    std::array<GObjectPtr<PangoLayout>, PRINT_COLUMN_COUNT> layouts;  // made on first use, one per column
};

// One data row: the date formatted, the codes mapped, each cell wrapped to its column.
TypesetRow typeset_row(RowSetting& setting, const PrintRow& row);

// Typesets the rows of `rows` in order on a thread of its own, which also takes them from it, a bounded number ahead of the taker. The
// setting's text context passes to that thread: nothing else may use it, or its font map,
// until the typesetter is gone. (One font map serves the whole book: pango keeps the font
// configuration of every further map on it alive for good.)
class RowTypesetter {
public:
    RowTypesetter(PrintRowSource rows, RowSetting setting);
    RowTypesetter(const RowTypesetter&) = delete;
    RowTypesetter& operator=(const RowTypesetter&) = delete;
    ~RowTypesetter();  // the thread is asked to stop and joined

    // The next row in order. A failure on the thread is raised here, unchanged.
    TypesetRow next();

private:
    void run(std::stop_token stop);

    PrintRowSource rows_;
    RowSetting setting_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<TypesetRow> ready_;
    std::exception_ptr failure_;
    std::jthread thread_;  // last: started after, and joined before, what it uses
};

}  // namespace ledvora::print
