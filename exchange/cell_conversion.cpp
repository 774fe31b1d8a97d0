/*
 * Turns one workbook cell into the text of a stored row, choosing the path by the cell's kind. A
 * number cell goes through parse_number and is then written as its number format asks; ISO dates
 * and booleans have paths of their own, and the other kinds with a value pass through unchanged.
 * Input that cannot be read is kept as written rather than dropped. A number that its format
 * cannot express falls back to plain number text.
 */
#include "exchange/cell_conversion.hpp"

#include "exchange/number_text.hpp"
#include "exchange/spreadsheet_dates.hpp"

#include <charconv>
#include <cmath>

namespace ledvora {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trim_ascii(std::string_view text)
{
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The integer text padded on the left with zeros to `width`, a minus sign staying in front.
std::string zero_filled(std::string text, std::size_t width)
{
    // The sign counts towards the width: "-7" at width 4 gets two zeros after the minus and
    // becomes "-007".
    if (text.size() >= width) return text;
    const std::size_t at = text.starts_with('-') ? 1 : 0;
    text.insert(at, width - text.size(), '0');
    return text;
}

// The time-of-day test comes before the one for the date column, so even there a value without a
// day gives a time. Otherwise the date column drops the time and other columns keep both.
std::string date_text(const DateTimeValue& value, bool date_column, DateSystem system)
{
    // Day 0 of the 1900 system is no date: a value below 1 is a time of day.
    if (system == DateSystem::Excel1900 && value.date.year == 1899) return time_of_day(value.microseconds);
    if (date_column) return compact_date(value.date);
    return iso_date_time(value);
}

std::string number_cell_text(std::string_view written, bool date_column, const NumberFormat& format, DateSystem system)
{
    const std::string_view trimmed = trim_ascii(written);
    const auto value = parse_number(trimmed);
    // Returns the untrimmed text, so a cell that holds no number keeps its spaces.
    if (!value) return std::string(written);
    switch (format.kind) {
    case FormatKind::Date:
    case FormatKind::DateTime:
        // When the conversion gives nothing, the break leads to the plain number text after the
        // switch; the time and duration cases do the same.
        if (const auto date = serial_date_time(*value, system)) return date_text(*date, date_column, system);
        break;
    case FormatKind::Time:
        if (const auto time = serial_time_of_day(*value)) return time_of_day(*time);
        break;
    case FormatKind::Duration:
        if (auto duration = duration_text(*value)) return std::move(*duration);
        break;
    case FormatKind::ZeroFilled:
        // Only a number written as an integer is padded: "42" at width 5 gives "00042", while
        // "4.2E1" stays plain although its value is whole.
        if (trimmed.find_first_of(".eE") == std::string_view::npos) {
            return zero_filled(number_text(*value), format.width);
        }
        break;
    case FormatKind::Plain: break;
    }
    return number_text(*value);
}

std::string iso_cell_text(const std::string& written, bool date_column)
{
    const auto value = parse_iso_date_time(written);
    if (!value) return written;
    // Reads the time unchecked: a parsed value without a date must hold a time.
    if (!value->date) return time_of_day(*value->time);
    if (date_column) return compact_date(*value->date);
    if (!value->time) return iso_date(*value->date);
    return iso_date_time({*value->date, *value->time});
}

}  // namespace

// Checks the whole shape by hand first, because from_chars would accept "inf" and "nan" and would
// stop quietly at the first foreign character. Nothing is trimmed here, so " 5" gives nothing and
// callers trim beforehand.
std::optional<double> parse_number(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t integer_start = pos;
    while (pos < text.size() && is_digit(text[pos])) ++pos;
    std::size_t digits = pos - integer_start;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fraction_start = ++pos;
        while (pos < text.size() && is_digit(text[pos])) ++pos;
        digits += pos - fraction_start;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" do not.
    if (digits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        const std::size_t exponent_start = pos;
        while (pos < text.size() && is_digit(text[pos])) ++pos;
        // An exponent mark needs digits after it: "1e" and "1e+" are no numbers.
        if (pos == exponent_start) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    // from_chars takes no plus sign.
    const std::size_t from = text.starts_with('+') ? 1 : 0;
    double value = 0;
    const auto parsed = std::from_chars(text.data() + from, text.data() + text.size(), value);
    // A well-formed number outside the range of a double, such as "1e999", also gives nothing, and
    // its cell then keeps the written text.
    if (parsed.ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string cell_text(const SheetCell& cell, bool date_column, const NumberFormat& format, DateSystem system)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty: return {};
    case SheetCell::Kind::Number: return number_cell_text(cell.value, date_column, format, system);
    case SheetCell::Kind::Boolean: {
        const std::string_view value = trim_ascii(cell.value);
        // Both spellings give the same word; any other value is returned as it was, untrimmed.
        if (value == "1" || value == "true") return "True";
        if (value == "0" || value == "false") return "False";
        return cell.value;
    }
    case SheetCell::Kind::IsoDate: return iso_cell_text(cell.value, date_column);
    case SheetCell::Kind::Text:
    case SheetCell::Kind::Error:
    case SheetCell::Kind::Formula:
    case SheetCell::Kind::Other: return cell.value;
    }
    return cell.value;
}

}  // namespace ledvora
