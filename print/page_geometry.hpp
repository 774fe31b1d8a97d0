#pragma once
// The book's page, in PDF points (1 mm = 72/25.4 pt). Vertical positions are measured down
// from the top edge, as cairo draws.
#include "print/book_form.hpp"

#include <numeric>

namespace ledvora::print {

inline constexpr double POINTS_PER_MM = 72.0 / 25.4;
inline constexpr double PAGE_WIDTH = 210 * POINTS_PER_MM;  // A4 portrait
inline constexpr double PAGE_HEIGHT = 297 * POINTS_PER_MM;
inline constexpr double RIGHT_MARGIN = 6 * POINTS_PER_MM;
inline constexpr double LEFT_MARGIN = 56 - RIGHT_MARGIN;  // the two side margins make 56 pt
inline constexpr double TOP_MARGIN = 42;
inline constexpr double BOTTOM_MARGIN = 28;

// The table flows in a frame inset from the margins, as a page template's frame is.
inline constexpr double FRAME_PADDING = 6;

inline constexpr double TABLE_WIDTH = std::accumulate(PRINT_COLUMN_WIDTHS.begin(), PRINT_COLUMN_WIDTHS.end(), 0.0);
// Centred between the side margins.
inline constexpr double TABLE_LEFT = LEFT_MARGIN + (PAGE_WIDTH - LEFT_MARGIN - RIGHT_MARGIN - TABLE_WIDTH) / 2;
inline constexpr double TABLE_TOP = TOP_MARGIN + FRAME_PADDING;
inline constexpr double TABLE_SPACE = PAGE_HEIGHT - TOP_MARGIN - BOTTOM_MARGIN - 2 * FRAME_PADDING;

inline constexpr double TITLE_SIZE = 8.5;
inline constexpr double TITLE_BASELINE = 27;  // below the top edge, at x = LEFT_MARGIN
inline constexpr double PAGE_NUMBER_SIZE = 7;
inline constexpr double PAGE_NUMBER_TOP_BASELINE = 14;                   // below the top edge
inline constexpr double PAGE_NUMBER_BOTTOM_BASELINE = PAGE_HEIGHT - 18;  // 18 pt above the bottom edge
inline constexpr double PAGE_CENTRE = PAGE_WIDTH / 2;
inline constexpr double PAGE_NUMBER_RIGHT = PAGE_WIDTH - RIGHT_MARGIN;

inline constexpr double GRID_WIDTH = 0.35;
inline constexpr double CELL_PADDING_SIDE = 3;
inline constexpr double DATA_PADDING_VERTICAL = 5;
inline constexpr double HEADING_PADDING_VERTICAL = 3;
inline constexpr double SUMMARY_PADDING_TOP = 12;
inline constexpr double SUMMARY_PADDING_BOTTOM = 2;
inline constexpr double SUMMARY_TEXT_WIDTH = TABLE_WIDTH - CELL_PADDING_SIDE;  // no left padding

}  // namespace ledvora::print
