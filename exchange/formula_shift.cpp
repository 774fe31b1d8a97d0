/*
 * Rewrites a formula as it reads when moved by a number of rows and columns. shift_formula walks
 * the text once and copies quoted runs, bracketed runs, function names and sheet names untouched.
 * Each remaining word is tried as a cell reference, then as the first half of a whole-column or
 * whole-row range. Parts marked with $ stay, the others move, and a reference that leaves the
 * sheet becomes #REF!. Whatever matches nothing is copied as it stands, so the formula is not
 * checked for validity.
 */
#include "exchange/formula_shift.hpp"

#include "base/whole_number.hpp"

#include <optional>

namespace ledvora {

namespace {

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Dots, underscores, backslashes and all non-ASCII bytes belong to a word, so a name such as
// "rate.A1" stays whole and its tail is not shifted as a cell.
bool is_word_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A column or row number counted from 1, and whether a $ holds it in place.
struct Part {
    bool absolute = false;
    std::int64_t value = 0;
};

// "$AB" or "AB".
std::optional<Part> column_part(std::string_view text)
{
    Part part;
    if (!text.empty() && text.front() == '$') {
        part.absolute = true;
        text.remove_prefix(1);
    }
    part.value = column_number(text);
    // Zero means the text was not one to three letters. A column past the sheet's last is refused
    // too, so such a word is left alone as a name.
    if (part.value == 0 || part.value > SHEET_COLUMNS) return std::nullopt;
    return part;
}

// "$12" or "12".
std::optional<Part> row_part(std::string_view text)
{
    Part part;
    if (!text.empty() && text.front() == '$') {
        part.absolute = true;
        text.remove_prefix(1);
    }
    // Refuses longer text even when leading zeros keep its value small.
    if (text.size() > 7) return std::nullopt;
    const std::optional<std::uint64_t> value = parse_whole_number(text, SHEET_ROWS);
    if (!value || *value == 0) return std::nullopt;
    part.value = static_cast<std::int64_t>(*value);
    return part;
}

struct CellReference {
    Part column;
    Part row;
};

// Cuts the word after its leading letters: "$AB$12" gives "$AB" and "$12", the second $ staying
// with the row. Both halves must hold, so "12" fails for want of a column.
std::optional<CellReference> cell_reference(std::string_view word)
{
    std::size_t split = word.starts_with('$') ? 1 : 0;
    while (split < word.size() && is_letter(word[split])) ++split;
    const auto column = column_part(word.substr(0, split));
    const auto row = row_part(word.substr(split));
    if (!column || !row) return std::nullopt;
    return CellReference{*column, *row};
}

// The moved part, or nothing when it leaves the sheet.
std::optional<std::int64_t> moved(const Part& part, std::int64_t by, std::int64_t limit)
{
    const std::int64_t value = part.absolute ? part.value : part.value + by;
    if (value < 1 || value > limit) return std::nullopt;
    return value;
}

std::string column_text(const Part& part, std::int64_t value)
{
    std::string text = part.absolute ? "$" : "";
    text += column_letters(value);
    return text;
}

std::string row_text(const Part& part, std::int64_t value)
{
    std::string text = part.absolute ? "$" : "";
    text += std::to_string(value);
    return text;
}

// Stands in for the whole reference, or for both ends of a column or row range, even if only one
// part left the sheet.
constexpr std::string_view BROKEN_REFERENCE = "#REF!";

// Copies a quoted run starting at `pos` (the quote itself included), doubled quotes inside.
std::size_t quoted_end(std::string_view text, std::size_t pos)
{
    const char quote = text[pos];
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        // A doubled quote stands for one quote inside the run, so both characters are passed over
        // and the run goes on. A run that is never closed reaches to the end of the text.
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return text.size();
}

// Brackets can nest, as in Table1[[#All],[Name]], so the depth is counted and the run ends at the
// bracket that closes the first one. Without it the run takes the rest of the text.
std::size_t bracket_end(std::string_view text, std::size_t pos)
{
    int depth = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '[') ++depth;
        if (text[i] == ']' && --depth == 0) return i + 1;
    }
    return text.size();
}

std::size_t word_end(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && is_word_char(text[pos])) ++pos;
    return pos;
}

}  // namespace

// Reads the letters as base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28. Zero is never a
// column and so marks empty text, more than three letters, or any other character.
std::int64_t column_number(std::string_view letters)
{
    if (letters.empty() || letters.size() > 3) return 0;
    std::int64_t number = 0;
    for (const char c : letters) {
        if (!is_letter(c)) return 0;
        number = number * 26 + ((c >= 'a' ? c - 'a' : c - 'A') + 1);
    }
    return number;
}

std::string column_letters(std::int64_t number)
{
    std::string letters;
    while (number > 0) {
        // One is subtracted first because the digits have no zero: 28 gives 27 % 26 = 1, "B", then
        // 27 / 26 = 1, "A". A number below 1 gives empty text.
        letters.insert(letters.begin(), static_cast<char>('A' + (number - 1) % 26));
        number = (number - 1) / 26;
    }
    return letters;
}

std::string shift_formula(std::string_view formula, std::int64_t rows, std::int64_t columns)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < formula.size()) {
        const char c = formula[pos];
        // Covers text constants and quoted sheet names alike. After 'My sheet'!A1 has its name
        // copied, the "!" passes as a plain character and A1 is still shifted.
        if (c == '"' || c == '\'') {
            const std::size_t end = quoted_end(formula, pos);
            out.append(formula.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (c == '[') {
            const std::size_t end = bracket_end(formula, pos);
            out.append(formula.substr(pos, end - pos));
            pos = end;
            continue;
        }
        if (!is_word_char(c)) {
            out += c;
            ++pos;
            continue;
        }
        const std::size_t end = word_end(formula, pos);
        const std::string_view word = formula.substr(pos, end - pos);
        const char next = end < formula.size() ? formula[end] : '\0';
        // Tested before the cell reference, because LOG10( and a sheet named Q1 would otherwise be
        // shifted as cells.
        if (next == '(' || next == '!') {  // a function or a sheet name
            out.append(word);
            pos = end;
            continue;
        }
        // A range such as A1:B2 needs no path of its own: its two cells are met one after the
        // other, with the colon copied between them.
        if (const auto cell = cell_reference(word)) {
            const auto column = moved(cell->column, columns, SHEET_COLUMNS);
            const auto row = moved(cell->row, rows, SHEET_ROWS);
            // One row down and one column right, "B$3" becomes "C$3"; one row up, "A1" would reach
            // row 0 and becomes #REF!.
            out += column && row ? column_text(cell->column, *column) + row_text(cell->row, *row)
                                 : std::string(BROKEN_REFERENCE);
            pos = end;
            continue;
        }
        // Whole columns (A:C) and whole rows (2:5).
        if (next == ':') {
            // Takes the word right after the colon. If there is none, neither pair below matches,
            // and the first word is copied alone.
            const std::size_t second_end = word_end(formula, end + 1);
            const std::string_view second = formula.substr(end + 1, second_end - end - 1);
            const auto first_column = column_part(word);
            const auto second_column = column_part(second);
            const auto first_row = row_part(word);
            const auto second_row = row_part(second);
            // Both ends must be columns, or both rows below, and they are consumed together. Moved
            // two columns right, "$A:C" becomes "$A:E".
            if (first_column && second_column) {
                const auto a = moved(*first_column, columns, SHEET_COLUMNS);
                const auto b = moved(*second_column, columns, SHEET_COLUMNS);
                out += a && b ? column_text(*first_column, *a) + ":" + column_text(*second_column, *b)
                              : std::string(BROKEN_REFERENCE);
                pos = second_end;
                continue;
            }
            if (first_row && second_row) {
                const auto a = moved(*first_row, rows, SHEET_ROWS);
                const auto b = moved(*second_row, rows, SHEET_ROWS);
                out += a && b ? row_text(*first_row, *a) + ":" + row_text(*second_row, *b)
                              : std::string(BROKEN_REFERENCE);
                pos = second_end;
                continue;
            }
        }
        // Names and numbers end here unchanged; a bare 12 counts as a row only when it stands in a
        // pair such as 12:15.
        out.append(word);
        pos = end;
    }
    return out;
}

}  // namespace ledvora
