#include "print/table_flow.hpp"

#include <algorithm>
#include <cmath>

namespace ledvora::print {

namespace {

// Heights add up in floating point; a row that fits to within this is taken to fit.
constexpr double SLACK = 1e-6;

struct Item {
    FlowBlock block;
    std::size_t row = 0;
    bool summary = false;
};

struct Flow {
    double space;
    const std::function<void(const FlowPage&)>& page_done;
    FlowPage page;
    double used = 0;

    double left() const { return space - used; }
    bool empty() const { return page.pieces.empty(); }

    void place(const Item& item, int first_line, int end_line)
    {
        const double height = block_height(item.block, end_line - first_line);
        page.pieces.push_back(FlowPiece{item.row, item.summary, first_line, end_line, used, height});
        used += height;
    }

    void break_page(std::size_t rows_done)
    {
        page.rows_done = rows_done;
        page_done(page);
        page.pieces.clear();
        used = 0;
    }

    // How many lines of `block` fit in `height`, at most `wanted`.
    static int lines_fitting(const FlowBlock& block, double height, int wanted)
    {
        const double room = height - block.pad_top - block.pad_bottom + SLACK;
        if (room < 0 || block.leading <= 0) return room < 0 ? 0 : wanted;
        return std::min(wanted, static_cast<int>(std::floor(room / block.leading)));
    }

    // Places a group of rows that no page break may separate: a row alone, or the last row with
    // the summary. Whole on this page if they fit, else whole at the top of the next page, else
    // line by line over as many pages as it takes, never breaking between the group's rows.
    void place_group(const std::vector<Item>& group, std::size_t first_row)
    {
        double total = 0;
        for (const Item& item : group) total += block_height(item.block, item.block.lines);
        if (total > left() + SLACK && !empty() && total <= space + SLACK) break_page(first_row);
        if (total <= left() + SLACK) {
            for (const Item& item : group) place(item, 0, item.block.lines);
            return;
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Item& item = group[i];
            const Item* next = i + 1 < group.size() ? &group[i + 1] : nullptr;
            int line = 0;
            while (line < item.block.lines) {
                const int rest = item.block.lines - line;
                int fitting = lines_fitting(item.block, left(), rest);
                if (fitting == rest && next != nullptr) {
                    // The next row must start on the page where this one ends: keep back a line
                    // of this one when not even the next row's first line would follow it.
                    const double after = left() - block_height(item.block, rest);
                    if (lines_fitting(next->block, after, 1) < 1) fitting = rest - 1;
                }
                if (fitting < 1) {
                    if (empty()) {
                        fitting = std::max(1, std::min(rest, lines_fitting(item.block, left(), rest)));
                    } else {
                        break_page(first_row);
                        continue;
                    }
                }
                place(item, line, line + fitting);
                line += fitting;
                if (line < item.block.lines) break_page(first_row);
            }
        }
    }
};

}  // namespace

double block_height(const FlowBlock& block, int lines)
{
    return block.pad_top + block.leading * lines + block.pad_bottom;
}

void flow_table(double row_space, std::size_t row_count, const std::function<FlowBlock(std::size_t)>& measure,
                const std::optional<FlowBlock>& summary, const std::function<void(const FlowPage&)>& page_done)
{
    Flow flow{row_space, page_done, {}, 0};
    for (std::size_t row = 0; row < row_count; ++row) {
        std::vector<Item> group{Item{measure(row), row, false}};
        if (row + 1 == row_count && summary) group.push_back(Item{*summary, row_count, true});
        flow.place_group(group, row);
    }
    if (row_count == 0 && summary) flow.place_group({Item{*summary, 0, true}}, 0);
    flow.break_page(row_count);
}

}  // namespace ledvora::print
