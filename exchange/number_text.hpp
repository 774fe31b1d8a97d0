#pragma once
// Decimal texts of the doubles that workbook cells hold.
#include <string>

namespace ledvora {

// The exact integer value of a whole double, in decimal: 1e23 gives 99999999999999991611392.
// Negative zero gives 0.
std::string whole_number_text(double value);

// The shortest decimal text that reads back as the same double: positional when the decimal
// exponent lies in [-4, 16), otherwise one digit, an optional fraction and an exponent of at
// least two digits (1e-05, 1.5e+20).
std::string shortest_number_text(double value);

// Whole values as whole_number_text, the others as shortest_number_text.
std::string number_text(double value);

}  // namespace ledvora
