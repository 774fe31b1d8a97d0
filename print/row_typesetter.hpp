#pragma once
// Lays out the book's data rows on threads of their own while the pages are drawn, so that
// the work shares the machine's cores. Each row is laid out once; a text that a column
// repeated lately is laid out only the first time by each thread.
#include "print/cell_breaker.hpp"
#include "print/paragraph.hpp"
#include "print/print_row.hpp"
#include "print/print_row_source.hpp"
#include "print/set_text.hpp"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ledvora::print {

struct TypesetRow {
    std::string number;  // the row's inventory number, to name it in a failure
    std::array<std::shared_ptr<const SetParagraph>, PRINT_COLUMN_COUNT> cells;
    int lines = 1;  // the most lines of any cell, at least one
};

// A cell's text with its hash, worked out once for the lookups in both generations and the
// insertion (a text can be a kilobyte long, and every cell of the book is looked up).
struct RecentKey {
    std::string text;
    std::size_t hash = 0;
};
struct RecentLookup {
    std::string_view text;
    std::size_t hash = 0;
};
struct RecentKeyHash {
    using is_transparent = void;
    std::size_t operator()(const RecentKey& key) const { return key.hash; }
    std::size_t operator()(const RecentLookup& key) const { return key.hash; }
};
struct RecentKeyEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const
    {
        return a.hash == b.hash && std::string_view(a.text) == std::string_view(b.text);
    }
};
using RecentMap = std::unordered_map<RecentKey, std::shared_ptr<const SetParagraph>, RecentKeyHash, RecentKeyEqual>;

// Texts of one column laid out lately, in two generations: when the newer one is full it
// becomes the older one, and a text found in the older one moves back into the newer one.
struct RecentTexts {
    RecentMap newer;
    RecentMap older;
};

// The texts laid out lately in each column, shared by every thread that lays out rows: a text
// is laid out by one of them and found by all, and the memory they hold is that of one.
struct RecentCells {
    struct Column {
        std::mutex mutex;
        RecentTexts short_texts;
        RecentTexts long_texts;
    };
    std::array<Column, PRINT_COLUMN_COUNT> columns;
};

// What laying out data rows needs, all of it but `recent` used by one thread at a time.
struct RowSetting {
    PangoContext* context = nullptr;
    PreparedStyle style;
    FontKeeper* fonts = nullptr;
    RecentCells* recent = nullptr;
    std::array<GObjectPtr<PangoLayout>, PRINT_COLUMN_COUNT> layouts;  // made on first use, one per column
    std::unique_ptr<CellBreaker> breaker;                             // made on first use
};

// One data row: the date formatted, the codes mapped, each cell wrapped to its column.
TypesetRow typeset_row(RowSetting& setting, PrintRow row);

// Typesets the rows of `rows` on threads of their own, one for each setting, and hands them
// over in order, a bounded number ahead of the taker. One more thread takes the rows from the
// source, in order, in batches that the typesetting threads share out. Each setting's text
// context passes to its thread: nothing else may use it, or its font map, until the
// typesetter is gone; the settings' font keepers must share their fonts.
class RowTypesetter {
public:
    RowTypesetter(PrintRowSource rows, std::vector<RowSetting> settings);
    RowTypesetter(const RowTypesetter&) = delete;
    RowTypesetter& operator=(const RowTypesetter&) = delete;
    ~RowTypesetter();  // the threads are told to stop and joined

    // The next row in order. A failure on any of the threads is raised here, unchanged.
    TypesetRow next();

private:
    struct Batch {
        std::size_t index = 0;
        std::vector<PrintRow> rows;
    };
    void read();
    void typeset(RowSetting& setting);
    void fail(std::exception_ptr failure);
    void stop();  // wakes every thread that waits, to end

    PrintRowSource rows_;
    std::vector<RowSetting> settings_;
    std::size_t batch_count_ = 0;
    std::mutex mutex_;
    // Each side waits on its own condition, so that a change wakes only the thread it concerns.
    // The stop is a flag of ours, not a stop token: the toolchain of the Windows build can lose
    // the wake-up of a stop callback's end and leave the threads waiting for good.
    std::condition_variable room_;        // the reader: fewer batches ahead
    std::condition_variable read_ready_;  // the typesetting threads: a batch read
    std::condition_variable set_ready_;   // the taker: a batch set
    bool stopping_ = false;
    std::deque<Batch> read_;                              // read, not yet taken to be set
    std::map<std::size_t, std::vector<TypesetRow>> set_;  // set, by batch, not yet taken
    std::size_t taken_ = 0;                               // batches handed on whole
    std::vector<TypesetRow> current_;                     // the batch being handed on
    std::size_t current_at_ = 0;
    std::exception_ptr failure_;
    std::vector<std::jthread> threads_;  // last: started after, and joined before, what they use
};

}  // namespace ledvora::print
