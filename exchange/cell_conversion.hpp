#pragma once
// The text that a workbook cell gives a stored row.
#include "exchange/number_formats.hpp"
#include "exchange/sheet_cell.hpp"
#include "exchange/workbook_package.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ledvora {

// `date_column` is true for the inventory date column, where dates are written as ddmmyyyy.
std::string cell_text(const SheetCell& cell, bool date_column, const NumberFormat& format, DateSystem system);

// A number as the file writes it (optional sign, digits, fraction, exponent); nothing for any
// other text, infinities and NaN included.
std::optional<double> parse_number(std::string_view text);

}  // namespace ledvora
