#pragma once
// The correction workbook's layout, shared by the writer and the reader.
#include "inventory/inventory_row.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ledvora {

inline constexpr std::string_view SHEET_NAME = "Инвентарна књига";

// Row 1, column N: "MFN=" and the bibliographic record count.
inline constexpr std::string_view MARKER_PREFIX = "MFN=";
inline constexpr std::size_t MARKER_COLUMN = COLUMN_COUNT;  // zero-based: N

// Columns the workbook uses: the thirteen of a row and the marker column.
inline constexpr std::size_t WORKBOOK_COLUMNS = MARKER_COLUMN + 1;

// Widths of columns A to N, in the width of one digit of the default font: the row's columns
// as their table gives them, then the marker's.
inline constexpr double MARKER_COLUMN_WIDTH = 18;
inline constexpr std::array<double, WORKBOOK_COLUMNS> COLUMN_WIDTHS = [] {
    std::array<double, WORKBOOK_COLUMNS> widths{};
    for (std::size_t c = 0; c < COLUMN_COUNT; ++c) widths[c] = COLUMN_TABLE[c].workbook_width;
    widths[MARKER_COLUMN] = MARKER_COLUMN_WIDTH;
    return widths;
}();

inline constexpr std::uint32_t HEADER_FONT_COLOR = 0xFFFFFF;
inline constexpr std::uint32_t HEADER_FILL_COLOR = 0x253B58;

}  // namespace ledvora
