#pragma once
// The printed form: the title, the nine columns with their two heading rows and widths, the
// code mappings and the summary's texts. Measures are in PDF points.
#include "inventory/book_codes.hpp"
#include "print/print_row.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledvora::print {

inline constexpr std::string_view BOOK_TITLE = "ИНВЕНТАРНИ ЛИСТ ЗА МОНОГРАФСКЕ ПУБЛИКАЦИЈЕ";

// First heading row; "\n" is a forced line break.
inline constexpr std::array<std::string_view, PRINT_COLUMN_COUNT> HEADING_LABELS = {
    "Редни\nброј",   "Датум",     "АУТОР, НАСЛОВ ПУБЛИКАЦИЈЕ,\nМЕСТО, ИЗДАВАЧ, ГОД. ИЗДАЊА",
    "Врста\nповеза", "Димензије", "Начин набав.\nКуп.Раз.Пок.",
    "Цена",          "Сигнатура", "Напомена",
};

// Second heading row: the numbers of the form's columns.
inline constexpr std::array<std::string_view, PRINT_COLUMN_COUNT> HEADING_NUMBERS = {
    "1", "2", "3", "4", "5", "6,7,8", "9", "10", "11",
};

inline constexpr std::array<double, PRINT_COLUMN_COUNT> PRINT_COLUMN_WIDTHS = {32, 46, 175, 29, 44, 48, 43, 74, 48};

// The texts of the nine data cells of a row: the date formatted, the two codes mapped.
PrintRow printed_cells(PrintRow row);

// The summary's three lines, without line breaks. `first` and `last` are the range bounds as
// validated (already stripped), absent for an open end.
std::array<std::string, 3> summary_lines(std::optional<std::int64_t> record_count,
                                         const std::optional<std::string>& first,
                                         const std::optional<std::string>& last, std::size_t included);

}  // namespace ledvora::print
