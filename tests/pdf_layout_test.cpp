#include "print/table_flow.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ledvora::print {
namespace {

// A row of `lines` lines of 10 pt with 5 pt above and below.
FlowBlock row_of(int lines)
{
    return FlowBlock{5, 5, 10, lines};
}

// A piece as "row:first-end", or "S:first-end" for the summary.
using PageText = std::vector<std::string>;

struct Flowed {
    std::vector<PageText> pages;
    std::vector<std::size_t> measured;
    std::vector<FlowPage> raw;
};

Flowed flow(double space, const std::vector<int>& lines, std::optional<int> summary_lines = std::nullopt)
{
    Flowed result;
    const std::optional<FlowBlock> summary =
        summary_lines ? std::optional<FlowBlock>(FlowBlock{12, 2, 13, *summary_lines}) : std::nullopt;
    flow_table(
        space, lines.size(),
        [&](std::size_t row) {
            result.measured.push_back(row);
            return row_of(lines[row]);
        },
        summary,
        [&](const FlowPage& page) {
            PageText text;
            for (const FlowPiece& piece : page.pieces) {
                text.push_back((piece.summary ? std::string("S") : std::to_string(piece.row)) + ":" +
                               std::to_string(piece.first_line) + "-" + std::to_string(piece.end_line));
            }
            result.pages.push_back(text);
            result.raw.push_back(page);
        });
    return result;
}

// What every flow must hold: pieces stacked from the top without gaps, inside the space
// (unless a single line cannot fit at all), each row's lines placed once and in order.
void expect_sound(const Flowed& flowed, double space, const std::vector<int>& lines)
{
    std::vector<int> next_line(lines.size(), 0);
    std::size_t released = 0;
    for (const FlowPage& page : flowed.raw) {
        double used = 0;
        for (const FlowPiece& piece : page.pieces) {
            EXPECT_DOUBLE_EQ(piece.top, used);
            used += piece.height;
            if (piece.summary) continue;
            EXPECT_GE(piece.row, released) << "a row drawn after its measure was released";
            EXPECT_EQ(piece.first_line, next_line[piece.row]);
            next_line[piece.row] = piece.end_line;
        }
        EXPECT_LE(used, space + 1e-9);
        released = page.rows_done;
    }
    for (std::size_t row = 0; row < lines.size(); ++row) EXPECT_EQ(next_line[row], lines[row]) << "row " << row;
    EXPECT_EQ(released, lines.size());
    std::vector<std::size_t> in_order(lines.size());
    for (std::size_t i = 0; i < in_order.size(); ++i) in_order[i] = i;
    EXPECT_EQ(flowed.measured, in_order) << "each row is measured once, in order";
}

TEST(FlowTable, FillsPagesInOrderAndBreaksOnlyBetweenRows)
{
    struct Case {
        std::string name;
        double space;
        std::vector<int> lines;
        std::vector<PageText> pages;
    };
    const std::vector<Case> cases = {
        {"all on one page", 100, {1, 2, 3}, {{"0:0-1", "1:0-2", "2:0-3"}}},
        // 20 + 30 + 40 = 90; the next row of 30 goes over.
        {"a row that does not fit starts the next page",
         100,
         {1, 2, 3, 2, 1},
         {{"0:0-1", "1:0-2", "2:0-3"}, {"3:0-2", "4:0-1"}}},
        {"exactly full", 60, {1, 1, 1}, {{"0:0-1", "1:0-1", "2:0-1"}}},
        {"no rows", 100, {}, {{}}},
    };
    for (const Case& c : cases) {
        const Flowed flowed = flow(c.space, c.lines);
        EXPECT_EQ(flowed.pages, c.pages) << c.name;
        expect_sound(flowed, c.space, c.lines);
    }
}

TEST(FlowTable, TheSummaryStaysWithTheRowAboveIt)
{
    struct Case {
        std::string name;
        double space;
        std::vector<int> lines;
        int summary_lines;
        std::vector<PageText> pages;
    };
    // The summary of three lines is 12 + 39 + 2 = 53 pt high.
    const std::vector<Case> cases = {
        {"room for both", 200, {2, 2}, 3, {{"0:0-2", "1:0-2", "S:0-3"}}},
        {"the last row goes over with the summary", 100, {2, 2}, 3, {{"0:0-2"}, {"1:0-2", "S:0-3"}}},
        {"no rows: the summary under the headings", 100, {}, 3, {{"S:0-3"}}},
        // A last row taller than a page: its last line comes along to the summary's page.
        {"an over-tall last row keeps a line for the summary", 100, {9}, 3, {{"0:0-8"}, {"0:8-9", "S:0-3"}}},
        // A summary taller than a page starts on the last row's page and flows on.
        {"an over-tall summary", 100, {1}, 10, {{"0:0-1", "S:0-5"}, {"S:5-10"}}},
    };
    for (const Case& c : cases) {
        const Flowed flowed = flow(c.space, c.lines, c.summary_lines);
        EXPECT_EQ(flowed.pages, c.pages) << c.name;
        expect_sound(flowed, c.space, c.lines);
    }
}

TEST(FlowTable, ARowTallerThanAPageIsCutAtLineBoundaries)
{
    // 100 pt hold 9 lines of a row: 5 + 90 + 5.
    const std::vector<int> lines = {2, 25, 1};
    const Flowed flowed = flow(100, lines);
    EXPECT_EQ(flowed.pages, (std::vector<PageText>{{"0:0-2", "1:0-6"}, {"1:6-15"}, {"1:15-24"}, {"1:24-25", "2:0-1"}}));
    expect_sound(flowed, 100, lines);
}

TEST(FlowTable, ManyRowsStayLinearAndSound)
{
    std::vector<int> lines;
    for (int i = 0; i < 5000; ++i) lines.push_back(1 + (i * 7) % 5);
    const Flowed flowed = flow(723.9, lines, 3);
    expect_sound(flowed, 723.9, lines);
    EXPECT_GT(flowed.pages.size(), 100u);
    EXPECT_EQ(flowed.pages.back().back(), "S:0-3");
}

}  // namespace
}  // namespace ledvora::print
