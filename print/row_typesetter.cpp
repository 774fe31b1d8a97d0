#include "print/row_typesetter.hpp"

#include "print/book_form.hpp"
#include "print/page_geometry.hpp"

#include <algorithm>

namespace ledvora {

namespace {

// Rows a thread takes in one run, and how many runs it may lay out ahead of the taker.
constexpr std::size_t RUN_ROWS = 32;
constexpr std::size_t RUNS_AHEAD = 4;

// Texts laid out lately in a column are kept for the rows that repeat them (codes, dates,
// prices, the description of every copy of a book); the bounds keep their memory small.
constexpr std::size_t RECENT_TEXT_BYTES = 1024;
constexpr std::size_t RECENT_TEXTS_KEPT = 512;

std::shared_ptr<const SetParagraph> cell_paragraph(RowSetting& setting, std::size_t column, std::string&& value)
{
    const double width = COLUMN_WIDTHS[column] - 2 * CELL_PADDING_SIDE;
    const auto typeset = [&] {
        return std::make_shared<const SetParagraph>(
            typeset_paragraph(setting.context, setting.style, value, width, *setting.fonts));
    };
    // Inventory numbers do not repeat.
    if (column == PRINT_BROJ || value.size() > RECENT_TEXT_BYTES) return typeset();
    auto& recent = setting.recent[column];
    if (const auto found = recent.find(value); found != recent.end()) return found->second;
    if (recent.size() >= RECENT_TEXTS_KEPT) recent.clear();
    auto paragraph = typeset();
    recent.emplace(std::move(value), paragraph);
    return paragraph;
}

}  // namespace

TypesetRow typeset_row(RowSetting& setting, const PrintRow& row)
{
    PrintRow printed = printed_cells(row);
    TypesetRow typeset;
    for (std::size_t c = 0; c < PRINT_COLUMN_COUNT; ++c) {
        typeset.cells[c] = cell_paragraph(setting, c, std::move(printed[c]));
        typeset.lines = std::max(typeset.lines, static_cast<int>(typeset.cells[c]->lines.size()));
    }
    return typeset;
}

RowTypesetter::RowTypesetter(const std::vector<PrintRow>& rows, const BookFonts& fonts, std::size_t threads)
{
    const std::size_t runs = (rows.size() + RUN_ROWS - 1) / RUN_ROWS;
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(runs, 1));
    for (std::size_t i = 0; i < threads; ++i) {
        auto worker = std::make_unique<Worker>();
        worker->font_map = another_font_map(fonts);
        worker->context = book_text_context(worker->font_map.get());
        worker->setting.context = worker->context.get();
        worker->setting.style = prepare_style(TEXT_STYLE);
        worker->setting.fonts = &worker->fonts;
        workers_.push_back(std::move(worker));
    }
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this, i, &rows](std::stop_token stop) { run(*workers_[i], i, rows, stop); });
    }
}

RowTypesetter::~RowTypesetter()
{
    for (std::jthread& thread : threads_) thread.request_stop();
    changed_.notify_all();
}

void RowTypesetter::run(Worker& worker, std::size_t first_run, const std::vector<PrintRow>& rows,
                        std::stop_token stop)
{
    // A failure here is handed over whole to the thread that takes the rows.
    try {
        for (std::size_t start = first_run * RUN_ROWS; start < rows.size(); start += RUN_ROWS * workers_.size()) {
            const std::size_t end = std::min(rows.size(), start + RUN_ROWS);
            for (std::size_t i = start; i < end; ++i) {
                TypesetRow typeset = typeset_row(worker.setting, rows[i]);
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop, [&] { return worker.ready.size() < RUN_ROWS * RUNS_AHEAD; })) return;
                worker.ready.push_back(std::move(typeset));
                changed_.notify_all();
            }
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
    Worker& worker = *workers_[(taken_ / RUN_ROWS) % workers_.size()];
    changed_.wait(lock, [&] { return !worker.ready.empty() || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    TypesetRow row = std::move(worker.ready.front());
    worker.ready.pop_front();
    ++taken_;
    changed_.notify_all();
    return row;
}

}  // namespace ledvora
