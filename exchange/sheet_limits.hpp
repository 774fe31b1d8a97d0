#pragma once
// What one sheet and one cell of the workbook format can hold.
#include <cstddef>
#include <cstdint>

namespace ledvora {

inline constexpr std::int64_t SHEET_COLUMNS = 16384;  // A to XFD
inline constexpr std::int64_t SHEET_ROWS = 1048576;
inline constexpr std::size_t MAX_CELL_TEXT = 32767;  // UTF-16 code units
// The most bytes such a text can take in the file: every unit written as a _xHHHH_ escape.
inline constexpr std::size_t MAX_ESCAPED_CELL_TEXT = MAX_CELL_TEXT * 7;
inline constexpr std::size_t MAX_FORMULA_TEXT = 8192;       // characters
inline constexpr std::size_t MAX_NUMBER_FORMAT_CODE = 255;  // characters

}  // namespace ledvora
