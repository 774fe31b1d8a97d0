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

// Widths of columns A to N, in the width of one digit of the default font.
inline constexpr std::array<double, WORKBOOK_COLUMNS> COLUMN_WIDTHS = {
    18, 15, 30, 55, 22, 35, 12, 18, 16, 18, 18, 20, 32, 18,
};

inline constexpr std::uint32_t HEADER_FONT_COLOR = 0xFFFFFF;
inline constexpr std::uint32_t HEADER_FILL_COLOR = 0x253B58;

}  // namespace ledvora
