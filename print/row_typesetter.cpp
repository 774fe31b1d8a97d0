#include "print/row_typesetter.hpp"

#include "print/book_form.hpp"
#include "print/page_geometry.hpp"

#include <algorithm>

namespace ledvora::print {

namespace {

// Rows laid out ahead of the pages being drawn: several pages' worth, handed over a few at a
// time so that the two threads seldom wait for each other.
constexpr std::size_t ROWS_AHEAD = 256;
constexpr std::size_t ROWS_HANDED = 16;

// Texts laid out lately in a column are kept for the rows that repeat them (codes, dates,
// prices, call numbers, the description of every copy of a book). Short texts are many and
// cheap to keep, long ones few and dear; the bounds keep the memory small and flat.
constexpr std::size_t RECENT_TEXT_BYTES = 1024;
constexpr std::size_t SHORT_TEXT_BYTES = 32;
constexpr std::size_t SHORT_TEXTS_KEPT = 8192;
constexpr std::size_t LONG_TEXTS_KEPT = 512;

std::shared_ptr<const SetParagraph> cell_paragraph(RowSetting& setting, std::size_t column, std::string&& value)
{
    auto& layout = setting.layouts[column];
    const auto typeset = [&] {
        if (!layout) {
            layout = styled_layout(setting.context, setting.style, PRINT_COLUMN_WIDTHS[column] - 2 * CELL_PADDING_SIDE);
        }
        return std::make_shared<const SetParagraph>(typeset_in(layout.get(), value, *setting.fonts));
    };
    // Inventory numbers do not repeat.
    if (column == PRINT_BROJ || value.size() > RECENT_TEXT_BYTES) return typeset();
    const bool short_text = value.size() <= SHORT_TEXT_BYTES;
    RecentTexts& recent = short_text ? setting.recent_short[column] : setting.recent_long[column];
    if (const auto found = recent.newer.find(value); found != recent.newer.end()) return found->second;
    std::shared_ptr<const SetParagraph> paragraph;
    if (const auto found = recent.older.find(value); found != recent.older.end()) {
        paragraph = found->second;
    } else {
        paragraph = typeset();
    }
    if (recent.newer.size() >= (short_text ? SHORT_TEXTS_KEPT : LONG_TEXTS_KEPT)) {
        recent.older = std::move(recent.newer);
        recent.newer.clear();
    }
    recent.newer.emplace(std::move(value), paragraph);
    return paragraph;
}

}  // namespace

TypesetRow typeset_row(RowSetting& setting, const PrintRow& row)
{
    PrintRow printed = printed_cells(row);
    TypesetRow typeset;
    typeset.number = row[PRINT_BROJ];
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
        typeset.cells[c] = cell_paragraph(setting, c, std::move(printed[c]));
        typeset.lines = std::max(typeset.lines, static_cast<int>(typeset.cells[c]->lines.size()));
    }
    return typeset;
}

RowTypesetter::RowTypesetter(PrintRowSource rows, RowSetting setting)
    : rows_(std::move(rows)), setting_(std::move(setting)), thread_([this](std::stop_token stop) { run(stop); })
{
}

RowTypesetter::~RowTypesetter()
{
    thread_.request_stop();
    changed_.notify_all();
}

void RowTypesetter::run(std::stop_token stop)
{
    // A failure here is handed over whole to the thread that takes the rows.
    try {
        std::vector<TypesetRow> batch;
        for (std::size_t i = 0; i < rows_.count; ++i) {
            batch.push_back(typeset_row(setting_, rows_.next()));
            if (batch.size() < ROWS_HANDED && i + 1 < rows_.count) continue;
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [&] { return ready_.size() < ROWS_AHEAD; })) return;
            for (TypesetRow& row : batch) ready_.push_back(std::move(row));
            batch.clear();
            changed_.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        changed_.notify_all();
    }
}

TypesetRow RowTypesetter::next()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || failure_; });
    if (ready_.empty()) std::rethrow_exception(failure_);
    TypesetRow row = std::move(ready_.front());
    ready_.pop_front();
    if (ready_.size() + ROWS_HANDED == ROWS_AHEAD) changed_.notify_all();
    return row;
}

}  // namespace ledvora::print
