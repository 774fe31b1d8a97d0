#pragma once
// Counts as Serbian writes them: the noun's form after a number by the plural rules of Serbian
// (ICU's, from CLDR: 1, 21, 101 take one form; 2 to 4, 22 to 24 another; the rest a third), and
// the digits grouped by three with dots ("264.499").
#include "base/whole_number.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace ledvora {

// A noun's three forms after a number: "запис", "записа", "записа".
struct CountForms {
    std::string_view one;    // 1, 21, 31, 101 ...
    std::string_view few;    // 2-4, 22-24 ...
    std::string_view other;  // 0, 5-20, 25-30 ...
};

inline constexpr CountForms RECORDS = {"запис", "записа", "записа"};
inline constexpr CountForms INVENTORY_ROWS = {"инвентарни ред", "инвентарна реда", "инвентарних редова"};
inline constexpr CountForms ROWS = {"ред", "реда", "редова"};

// The form of `forms` that follows the number `count`.
std::string_view count_form(std::int64_t count, const CountForms& forms);

// The number with its digits grouped (grouped_number, base/whole_number), a space and the noun's
// form: "264.499 записа", "1 инвентарни ред". Counts are never negative.
std::string counted(std::int64_t count, const CountForms& forms);

}  // namespace ledvora
