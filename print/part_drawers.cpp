#include "print/part_drawers.hpp"

#include "print/gobject_ptr.hpp"
#include "print/pdf_part_file.hpp"

#include <algorithm>

namespace ledvora::print {

namespace {

// Pages a part takes in one turn, and pages waiting for the parts' threads at most: enough that
// the threads seldom wait for the flow, few enough that the rows they hold stay few. The parts
// take their turns in order, so a part that falls behind for a moment holds up the flow once
// its queue is full while the others run dry: with few parts each waits for more pages.
constexpr std::size_t PAGES_IN_A_TURN = 2;
constexpr std::size_t PAGES_WAITING_IN_ALL = 24;
constexpr std::size_t FEWEST_PAGES_WAITING = 4;

}  // namespace

// One part: its file and surface, and the pages waiting.
struct PartDrawers::Part {
    Part(const std::filesystem::path& folder, std::size_t index) : pdf(folder), fonts(index) { glyphs.fonts = &fonts; }

    PdfPartFile pdf;
    DrawingFonts fonts;  // before the context, which refers to them
    CairoPtr cr;
    PageGlyphs glyphs;  // the text of the page being drawn, its buffers kept for the next
    std::deque<PageToDraw> waiting;
    std::condition_variable wake;  // a page waiting, the last page handed on, a failure, the stop
    std::size_t pages = 0;
    bool done = false;
};

PartDrawers::PartDrawers(std::size_t count, const BookParts& parts, const BookSettings& settings,
                         const BookFonts& fonts, const std::filesystem::path& folder,
                         const std::filesystem::path& target)
    : parts_(parts),
      settings_(settings),
      fonts_(fonts),
      count_(std::max<std::size_t>(count, 1)),
      pages_waiting_(std::max(FEWEST_PAGES_WAITING, PAGES_WAITING_IN_ALL / count_)),
      folder_(folder),
      target_(target)
{
}

void PartDrawers::start_part()
{
    auto part = std::make_unique<Part>(folder_, drawers_.size());
    part->cr.reset(cairo_create(part->pdf.surface.get()));
    Part* drawer = part.get();
    {
        const std::lock_guard lock(mutex_);
        drawers_.push_back(std::move(part));
    }
    threads_.emplace_back([this, drawer] { run(*drawer); });
}

PartDrawers::~PartDrawers()
{
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const auto& part : drawers_) part->wake.notify_all();
}

void PartDrawers::fail(std::exception_ptr failure)
{
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    drawn_.notify_all();
    for (const auto& part : drawers_) part->wake.notify_all();
}

void PartDrawers::run(Part& part)
{
    try {
        for (;;) {
            PageToDraw page;
            {
                std::unique_lock lock(mutex_);
                part.wake.wait(lock, [&] { return !part.waiting.empty() || finishing_ || failure_ || stopping_; });
                if (failure_ || stopping_) return;
                if (part.waiting.empty()) break;
                page = std::move(part.waiting.front());
                part.waiting.pop_front();
                drawn_.notify_all();
            }
            draw_table_page(part.cr.get(), parts_, settings_, page, part.glyphs);
            const cairo_status_t status = cairo_status(part.cr.get());
            if (status != CAIRO_STATUS_SUCCESS && part.pdf.error == 0) {
                // A font file that has gone is the cause (every cell would be refused); otherwise
                // the failure names the first cell that cairo refuses on its own.
                check_fonts_still_readable(fonts_);
                name_refused_cell(status, page);
            }
            cairo_show_page(part.cr.get());
            check_pdf_part(part.pdf, cairo_status(part.cr.get()), fonts_, target_);
        }
        part.cr.reset();
        finish_pdf_part(part.pdf, fonts_, target_);
        const std::lock_guard lock(mutex_);
        part.done = true;
        drawn_.notify_all();
    } catch (...) {
        fail(std::current_exception());
    }
}

void PartDrawers::draw(PageToDraw page)
{
    const std::size_t at = pages_.size() / PAGES_IN_A_TURN % count_;
    if (at == drawers_.size()) start_part();
    Part& part = *drawers_[at];
    std::unique_lock lock(mutex_);
    drawn_.wait(lock, [&] { return part.waiting.size() < pages_waiting_ || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    part.waiting.push_back(std::move(page));
    pages_.push_back(PagePlace{at, part.pages++});
    part.wake.notify_one();
}

DrawnParts PartDrawers::finish()
{
    {
        std::unique_lock lock(mutex_);
        finishing_ = true;
        for (const auto& part : drawers_) part->wake.notify_one();
        drawn_.wait(lock, [&] {
            return failure_ ||
                   std::all_of(drawers_.begin(), drawers_.end(), [](const auto& part) { return part->done; });
        });
        if (failure_) std::rethrow_exception(failure_);
    }
    for (std::jthread& thread : threads_) thread.join();
    DrawnParts drawn;
    for (const auto& part : drawers_) drawn.files.push_back(std::move(part->pdf.file));
    drawn.pages = std::move(pages_);
    return drawn;
}

}  // namespace ledvora::print
