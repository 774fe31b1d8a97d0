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

// Widths of columns A to N, in the width of one digit of the default font.
inline constexpr std::array<double, COLUMN_COUNT + 1> COLUMN_WIDTHS = {
    18, 15, 30, 55, 22, 35, 12, 18, 16, 18, 18, 20, 32, 18,
};

inline constexpr std::uint32_t HEADER_FONT_COLOR = 0xFFFFFF;
inline constexpr std::uint32_t HEADER_FILL_COLOR = 0x253B58;

// What one cell and one sheet of the format can hold.
inline constexpr std::size_t MAX_CELL_TEXT = 32767;  // UTF-16 code units
inline constexpr std::size_t MAX_SHEET_ROWS = 1048576;

}  // namespace ledvora
