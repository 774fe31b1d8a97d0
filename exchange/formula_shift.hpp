#pragma once
// Shared formulas store their text once, in the first cell of the range; every other cell
// shows that text with its relative references moved by the cell's distance from that cell.
#include "exchange/sheet_limits.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace ledvora {

// `formula` moved by `rows` and `columns`: references without "$" move, those with it stay,
// and one moved off the sheet becomes #REF!. Texts in quotes, quoted sheet names, bracketed
// parts and function names are left as they are.
std::string shift_formula(std::string_view formula, std::int64_t rows, std::int64_t columns);

// "A" is 1, "XFD" 16384; zero when `letters` is not one to three letters.
std::int64_t column_number(std::string_view letters);
std::string column_letters(std::int64_t number);

}  // namespace ledvora
