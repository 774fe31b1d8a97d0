#pragma once
// The book's pages drawn on several threads at once, each thread on a PDF surface of its own
// (a part) in a scratch file, so that cairo's writing of the pages, most of the drawing's work,
// shares the machine's cores. Pages go to the parts in turns of a few pages, always the same
// way for the same number of parts, so that the same book gives the same file.
#include "print/book_fonts.hpp"
#include "base/file_io.hpp"
#include "print/table_page.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ledvora::print {

// Where a page of the book stands: its part and its place among the part's pages.
struct PagePlace {
    std::size_t part = 0;
    std::size_t index = 0;
};

struct DrawnParts {
    std::vector<UniqueFile> files;  // each a finished PDF, read from its start
    std::vector<PagePlace> pages;   // in the book's order
};

class PartDrawers {
public:
    // At most `count` parts, each made when its first page comes, their scratch files in `folder`; `target` is the
    // book's file, named in a failure to write a part. `parts` and `settings` must outlive the drawers.
    PartDrawers(std::size_t count, const BookParts& parts, const BookSettings& settings, const BookFonts& fonts,
                const std::filesystem::path& folder, const std::filesystem::path& target);
    PartDrawers(const PartDrawers&) = delete;
    PartDrawers& operator=(const PartDrawers&) = delete;
    ~PartDrawers();  // the threads are told to stop and joined; the scratch files go

    // Hands the next page of the book to its part's thread, waiting while that thread has
    // enough pages before it. The first failure of any thread is raised here.
    void draw(PageToDraw page);
    // Waits until every page is drawn and every part finished; raises the first failure.
    DrawnParts finish();

    struct Part;  // a part's file, surface and pages waiting, used by its own thread

private:
    void start_part();
    void run(Part& part);
    void fail(std::exception_ptr failure);

    const BookParts& parts_;
    const BookSettings& settings_;
    const BookFonts& fonts_;  // checked when cairo refuses a page: a font file may have gone
    std::size_t count_;
    std::size_t pages_waiting_;  // at most, for each part
    std::filesystem::path folder_;
    std::filesystem::path target_;
    std::vector<std::unique_ptr<Part>> drawers_;
    std::vector<PagePlace> pages_;
    std::mutex mutex_;
    // The stop is a flag of ours, not a stop token: the toolchain of the Windows build can lose
    // the wake-up of a stop callback's end and leave the threads waiting for good.
    std::condition_variable drawn_;  // the flow: a page taken, a part done, a failure
    bool finishing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> threads_;  // last: started after, and joined before, what they use
};

}  // namespace ledvora::print
