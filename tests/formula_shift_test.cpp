/*
 * Checks that shift_formula moves the relative references of a formula by rows and columns, and
 * that column letters and numbers convert both ways.
 */
#include "exchange/formula_shift.hpp"

#include <gtest/gtest.h>

namespace ledvora {
namespace {

TEST(FormulaShift, RelativeReferencesMoveAndAbsoluteOnesStay)
{
    // A $ holds the part right after it: three rows down and one column right, B$2 becomes C$2 and
    // $C3 becomes $C6. Quoted texts, sheet names, table columns and function names such as LOG10
    // only look like references and stay.
    const struct {
        const char* formula;
        std::int64_t rows;
        std::int64_t columns;
        const char* shown;
    } cases[] = {
        {"A1+1", 1, 0, "A2+1"},
        {"A1+1", 0, 2, "C1+1"},
        {"$A$1*B$2+$C3", 3, 1, "$A$1*C$2+$C6"},
        {"SUM(A1:B2)", 2, 1, "SUM(B3:C4)"},
        {"SUM(A:A)+SUM(1:1)", 4, 1, "SUM(B:B)+SUM(5:5)"},
        {"SUM($A:B)", 0, 1, "SUM($A:C)"},
        {"LOG10(A1)", 1, 0, "LOG10(A2)"},
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
        {"'Лист 1'!A1+Sheet2!B2", 1, 1, "'Лист 1'!B2+Sheet2!C3"},
        {"Table1[Col A1]+A1", 1, 0, "Table1[Col A1]+A2"},
        {"A1-1.5E+3", 1, 0, "A2-1.5E+3"},
        {"XFD1+A1", 0, 1, "#REF!+B1"},
        {"A2", -1, 0, "A1"},
        {"_xlfn.CONCAT(A1,\"x\"\"A1\")", 1, 0, "_xlfn.CONCAT(A2,\"x\"\"A1\")"},
        {"TRUE", 1, 1, "TRUE"},
        {"ABCD1+a1", 1, 0, "ABCD1+A2"},
    };
    for (const auto& c : cases) EXPECT_EQ(shift_formula(c.formula, c.rows, c.columns), c.shown) << c.formula;
}

TEST(FormulaShift, ColumnLetters)
{
    EXPECT_EQ(column_number("A"), 1);
    EXPECT_EQ(column_number("n"), 14);
    EXPECT_EQ(column_number("XFD"), 16384);
    // Four letters are past the last column, XFD, and give 0.
    EXPECT_EQ(column_number("ABCD"), 0);
    EXPECT_EQ(column_letters(28), "AB");
    EXPECT_EQ(column_letters(16384), "XFD");
}

}  // namespace
}  // namespace ledvora
