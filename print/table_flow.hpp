#pragma once
// The flowing table's page breaking, on measured heights alone: rows are measured once, in
// order, and placed on pages in order below the repeated heading rows. A page breaks only
// between rows; the summary stays on the page of the row above it; a row taller than an empty
// page is cut at line boundaries and continues on the next pages.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ledvora::print {

// One measured row: `lines` lines of text at a fixed leading between two paddings.
struct FlowBlock {
    double pad_top = 0;
    double pad_bottom = 0;
    double leading = 0;
    int lines = 1;
};

// The height of `lines` lines of a block with its paddings.
double block_height(const FlowBlock& block, int lines);

// A part of a row placed on a page: lines [first_line, end_line) of row `row` (the summary
// when `summary` is set), `top` measured down from the top of the space for rows.
struct FlowPiece {
    std::size_t row = 0;
    bool summary = false;
    int first_line = 0;
    int end_line = 0;
    double top = 0;
    double height = 0;
};

struct FlowPage {
    std::vector<FlowPiece> pieces;
    // Rows before this index are complete on this page or on earlier ones, so their measures
    // can go.
    std::size_t rows_done = 0;
};

// Fills pages with `row_count` rows, asking `measure(i)` once for each row, in order, just
// before it is placed, and handing each finished page to `page_done`, in order. `row_space`
// is the height below the heading rows on every page. There is always at least one page.
void flow_table(double row_space, std::size_t row_count, const std::function<FlowBlock(std::size_t)>& measure,
                const std::optional<FlowBlock>& summary, const std::function<void(const FlowPage&)>& page_done);

}  // namespace ledvora::print
