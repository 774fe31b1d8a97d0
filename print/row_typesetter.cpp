#include "print/row_typesetter.hpp"

#include "print/book_form.hpp"
#include "print/page_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace ledvora::print {

namespace {

// Rows go from the source to the typesetting threads, and from them to the taker, in batches
// of consecutive rows, so that the copies of one publication, which repeat its description,
// are mostly set by one thread. Batches read or set ahead of the taker are bounded: two for
// each thread, and more with fewer threads (32 less two for each), so that a thread held up for
// a moment (the cores are shared with the drawing threads) does not leave the others idle
// behind the batch it holds: the fewer the threads, the larger the share it holds up.
constexpr std::size_t ROWS_IN_A_BATCH = 16;
constexpr std::size_t BATCHES_AHEAD_PER_THREAD = 2;
constexpr std::size_t BATCHES_AHEAD_OF_NO_THREAD = 32;

// Texts laid out lately in a column are kept for the rows that repeat them (codes, dates,
// prices, call numbers, the description of every copy of a book). Short texts are many and
// cheap to keep, long ones few and dear; the bounds keep the memory small and flat. (Twice as
// many short texts would lay out a sixth fewer cells of a real catalogue, for about 11 MB more.)
constexpr std::size_t RECENT_TEXT_BYTES = 1024;
constexpr std::size_t SHORT_TEXT_BYTES = 32;
constexpr std::size_t SHORT_TEXTS_KEPT = 4096;
constexpr std::size_t LONG_TEXTS_KEPT = 512;

// An inventory number is read whole in a register: one that would wrap in its narrow column is
// set smaller in its cell until it fits on one line, down to NUMBER_FLOOR, which still fits
// twelve characters of the book's font (a wider one breaks between characters below the floor).
// The column, the row's height and every other cell stay as they are.
constexpr double NUMBER_FLOOR = 3.3;
constexpr double NUMBER_STEP = 0.1;

// The width a column's text is set to, within the cell's padding.
double text_width(std::size_t column)
{
    return PRINT_COLUMN_WIDTHS[column] - 2 * CELL_PADDING_SIDE;
}

// The setting's layout for the column's cells, made on first use.
PangoLayout* column_layout(RowSetting& setting, std::size_t column)
{
    auto& layout = setting.layouts[column];
    if (!layout) layout = styled_layout(setting.context, setting.style, text_width(column));
    return layout.get();
}

// A cell of the column, set by the breaker where it can and by pango's layout where it cannot.
SetParagraph set_cell(RowSetting& setting, std::size_t column, const std::string& value)
{
    if (!setting.breaker)
        setting.breaker = std::make_unique<CellBreaker>(setting.context, setting.style, *setting.fonts);
    if (std::optional<SetParagraph> set = setting.breaker->set(value, text_width(column))) return std::move(*set);
    return typeset_in(column_layout(setting, column), value, *setting.fonts);
}

SetParagraph whole_number(RowSetting& setting, const std::string& value)
{
    SetParagraph set = set_cell(setting, PRINT_BROJ, value);
    if (set.lines.size() <= 1) return set;
    const double width = text_width(PRINT_BROJ);
    // The size at which its unwrapped width fits the cell, then down in steps where pango's own
    // rounding still wraps it.
    const Paragraph unwrapped = make_paragraph(setting.context, setting.style, value, 10000);
    PangoRectangle logical{};
    pango_layout_get_extents(unwrapped.layout.get(), nullptr, &logical);
    const double natural = static_cast<double>(logical.width) / PANGO_SCALE;
    const double base = setting.style.style.size;
    double size = natural > 0 ? std::floor(base * width / natural / NUMBER_STEP) * NUMBER_STEP : base;
    size = std::clamp(size, NUMBER_FLOOR, base - NUMBER_STEP);
    for (;; size -= NUMBER_STEP) {
        const double at = std::max(size, NUMBER_FLOOR);
        const PreparedStyle smaller = prepare_style({at, setting.style.style.leading, setting.style.style.centred});
        set = typeset_paragraph(setting.context, smaller, value, width, *setting.fonts);
        if (set.lines.size() <= 1 || at <= NUMBER_FLOOR) return set;
    }
}

std::shared_ptr<const SetParagraph> cell_paragraph(RowSetting& setting, std::size_t column, std::string&& value)
{
    const auto typeset = [&] { return std::make_shared<const SetParagraph>(set_cell(setting, column, value)); };
    // Inventory numbers do not repeat.
    if (column == PRINT_BROJ) return std::make_shared<const SetParagraph>(whole_number(setting, value));
    if (value.size() > RECENT_TEXT_BYTES) return typeset();
    const bool short_text = value.size() <= SHORT_TEXT_BYTES;
    RecentCells::Column& cells = setting.recent->columns[column];
    RecentTexts& recent = short_text ? cells.short_texts : cells.long_texts;
    // The generation that gives way is freed after the lock is let go, so that the other
    // threads do not wait for thousands of paragraphs to be freed.
    RecentMap given_way;
    const RecentLookup lookup{value, std::hash<std::string_view>{}(value)};
    const auto keep = [&](std::shared_ptr<const SetParagraph> paragraph) {
        if (recent.newer.size() >= (short_text ? SHORT_TEXTS_KEPT : LONG_TEXTS_KEPT)) {
            given_way = std::move(recent.older);
            recent.older = std::move(recent.newer);
            recent.newer.clear();
        }
        recent.newer.emplace(RecentKey{std::move(value), lookup.hash}, paragraph);
        return paragraph;
    };
    {
        const std::lock_guard lock(cells.mutex);
        if (const auto found = recent.newer.find(lookup); found != recent.newer.end()) return found->second;
        if (const auto found = recent.older.find(lookup); found != recent.older.end()) return keep(found->second);
    }
    // Laid out without the lock: another thread may lay out the same text meanwhile, and the
    // one kept is the same as the other.
    std::shared_ptr<const SetParagraph> paragraph = typeset();
    const std::lock_guard lock(cells.mutex);
    if (const auto found = recent.newer.find(lookup); found != recent.newer.end()) return found->second;
    return keep(std::move(paragraph));
}

}  // namespace

TypesetRow typeset_row(RowSetting& setting, PrintRow row)
{
    TypesetRow typeset;
    typeset.number = row[PRINT_BROJ];
    PrintRow printed = printed_cells(std::move(row));
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
        typeset.cells[c] = cell_paragraph(setting, c, std::move(printed[c]));
        typeset.lines = std::max(typeset.lines, static_cast<int>(typeset.cells[c]->lines.size()));
    }
    return typeset;
}

RowTypesetter::RowTypesetter(PrintRowSource rows, std::vector<RowSetting> settings)
    : rows_(std::move(rows)),
      settings_(std::move(settings)),
      batch_count_((rows_.count + ROWS_IN_A_BATCH - 1) / ROWS_IN_A_BATCH)
{
    try {
        threads_.emplace_back([this] { read(); });
        for (RowSetting& setting : settings_) {
            threads_.emplace_back([this, &setting] { typeset(setting); });
        }
    } catch (...) {
        stop();
        throw;
    }
}

RowTypesetter::~RowTypesetter()
{
    stop();
}

void RowTypesetter::stop()
{
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    room_.notify_all();
    read_ready_.notify_all();
}

void RowTypesetter::fail(std::exception_ptr failure)
{
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    room_.notify_all();
    read_ready_.notify_all();
    set_ready_.notify_all();
}

void RowTypesetter::read()
{
    // A failure here is handed over whole to the thread that takes the rows.
    try {
        const std::size_t per_thread = BATCHES_AHEAD_PER_THREAD * settings_.size();
        const std::size_t ahead =
            2 * per_thread >= BATCHES_AHEAD_OF_NO_THREAD ? per_thread : BATCHES_AHEAD_OF_NO_THREAD - per_thread;
        std::size_t read_rows = 0;
        for (std::size_t b = 0; b < batch_count_; ++b) {
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [&] { return b < taken_ + ahead || failure_ || stopping_; });
                if (failure_ || stopping_) return;
            }
            Batch batch{b, {}};
            const std::size_t end = std::min(rows_.count, read_rows + ROWS_IN_A_BATCH);
            batch.rows.reserve(end - read_rows);
            for (; read_rows < end; ++read_rows) batch.rows.push_back(rows_.next());
            const std::lock_guard lock(mutex_);
            read_.push_back(std::move(batch));
            read_ready_.notify_one();
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

void RowTypesetter::typeset(RowSetting& setting)
{
    try {
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(mutex_);
                read_ready_.wait(lock, [&] { return !read_.empty() || failure_ || stopping_; });
                if (failure_ || stopping_) return;
                batch = std::move(read_.front());
                read_.pop_front();
            }
            std::vector<TypesetRow> set;
            set.reserve(batch.rows.size());
            for (PrintRow& row : batch.rows) set.push_back(typeset_row(setting, std::move(row)));
            const std::lock_guard lock(mutex_);
            set_.emplace(batch.index, std::move(set));
            if (batch.index == taken_) set_ready_.notify_one();
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

TypesetRow RowTypesetter::next()
{
    if (current_at_ == current_.size()) {
        std::unique_lock lock(mutex_);
        set_ready_.wait(lock, [&] { return set_.contains(taken_) || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        const auto found = set_.find(taken_);
        current_ = std::move(found->second);
        set_.erase(found);
        current_at_ = 0;
        ++taken_;
        room_.notify_one();
    }
    return std::move(current_[current_at_++]);
}

}  // namespace ledvora::print
