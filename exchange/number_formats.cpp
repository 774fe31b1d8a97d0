/*
 * Turns the styles part of a workbook into one NumberFormat per cell style. StylesEvents gathers
 * two things during the parse: the format codes written in the file, by id, and the format id of
 * each cell style, in order. read_cell_formats joins them only once the parse is done, so neither
 * has to come first. An id with a code in the file goes to classify_format_code; the others go to
 * the fixed table in builtin_format.
 */
#include "exchange/number_formats.hpp"

#include "exchange/cell_escapes.hpp"
#include "exchange/reader_failures.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_package.hpp"
#include "exchange/xml_stream.hpp"

#include <charconv>
#include <map>
#include <optional>

namespace ledvora {

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded, so `prefix` must be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// A bracketed elapsed-time part: [h], [hh], [mm], [ss] and so on.
char elapsed_unit(std::string_view inside)
{
    // Gives 0 unless the whole content is one repeated unit letter: "hh" gives 'h', while "red"
    // and "hm" give 0.
    if (inside.empty()) return 0;
    const char unit = lower(inside.front());
    if (unit != 'h' && unit != 'm' && unit != 's') return 0;
    for (const char c : inside) {
        if (lower(c) != unit) return 0;
    }
    return unit;
}

}  // namespace

NumberFormat classify_format_code(std::string_view code)
{
    // The empty code has to be ruled out first, because find_first_not_of finds nothing in it
    // either and it would pass as zero-filled. "00000" gives a width of 5.
    if (!code.empty() && code.find_first_not_of('0') == std::string_view::npos) {
        return {FormatKind::ZeroFilled, code.size()};
    }

    // The date and time letters of the first section, each run of one letter counted once;
    // quoted text, escaped characters, fill and padding characters, colours, locales and
    // conditions are skipped.
    std::string tokens;
    bool elapsed = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        // A semicolon inside quotes or brackets does not end the section, since those branches
        // jump past their whole content.
        if (c == ';') break;
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The next character is a literal, so the "d" in "\d" is not a day.
            ++i;
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            if (const char unit = elapsed_unit(code.substr(i + 1, close - i - 1))) {
                elapsed = true;
                tokens += unit;
            }
            i = close;
        } else if (starts_with_ignoring_case(code.substr(i), "am/pm")) {
            // With the loop's own step this passes all five characters; otherwise the two m's
            // would be taken for months or minutes.
            i += 4;
        } else if (starts_with_ignoring_case(code.substr(i), "a/p")) {
            i += 2;
        } else {
            const char letter = lower(c);
            if (letter == 'd' || letter == 'y' || letter == 'm' || letter == 'h' || letter == 's') {
                // Compares with the character before, not with the last token, so "mm" adds one m
                // and "m:m" adds two.
                if (i == 0 || lower(code[i - 1]) != letter) {
                    tokens += letter;
                }
            }
        }
    }

    bool has_date = false;
    bool has_time = false;
    // For example "dd.mm.yyyy hh:mm" has the tokens d, m, y, h, m: the first m stands between d
    // and y and is a month, the second follows h and is minutes, so the result is DateTime.
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const char token = tokens[t];
        if (token == 'd' || token == 'y') {
            has_date = true;
        } else if (token == 'h' || token == 's') {
            has_time = true;
        } else {
            // m is minutes right after hours or right before seconds, otherwise the month.
            const bool minutes = (t > 0 && tokens[t - 1] == 'h') || (t + 1 < tokens.size() && tokens[t + 1] == 's');
            (minutes ? has_time : has_date) = true;
        }
    }
    // Must be tested first: "[h]:mm" also sets has_time and would otherwise come out as Time.
    if (elapsed) return {FormatKind::Duration, 0};
    if (has_date && has_time) return {FormatKind::DateTime, 0};
    if (has_date) return {FormatKind::Date, 0};
    if (has_time) return {FormatKind::Time, 0};
    return {};
}

NumberFormat builtin_format(unsigned id)
{
    // Ids not listed give Plain. Id 1 gives the same result as classifying the code "0".
    switch (id) {
    case 1: return {FormatKind::ZeroFilled, 1};
    case 14:
    case 15:
    case 16:
    case 17:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 35:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 57:
    case 58: return {FormatKind::Date, 0};
    case 18:
    case 19:
    case 20:
    case 21:
    case 32:
    case 33:
    case 45:
    case 47:
    case 55:
    case 56: return {FormatKind::Time, 0};
    case 22: return {FormatKind::DateTime, 0};
    case 46: return {FormatKind::Duration, 0};
    default: return {};
    }
}

namespace {

std::optional<unsigned> parse_id(const char* text)
{
    // The whole text must be a number that fits: a missing attribute, "", "14x" and "-1" all give
    // nullopt.
    if (!text) return std::nullopt;
    const std::string_view value(text);
    unsigned id = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), id);
    if (parsed.ec != std::errc{} || parsed.ptr != value.data() + value.size()) return std::nullopt;
    return id;
}

class StylesEvents final : public XmlEvents {
public:
    StylesEvents(const ZipArchive& archive, const std::string& part) : archive_(archive), part_(part) {}

    std::map<unsigned, std::string> codes;
    std::vector<unsigned> cell_format_ids;

    void start_element(const XmlName& name, const XmlAttributes& attributes) override
    {
        if (!is_spreadsheet_namespace(name.uri)) return;
        if (name.local == "numFmt") {
            const auto id = parse_id(attributes.get("numFmtId"));
            const char* code = attributes.get("formatCode");
            // Checked before the id is looked at, so a code that is too long fails even when its
            // id is unusable.
            if (code && utf16_length(code) > MAX_NUMBER_FORMAT_CODE) {
                fail_format_code_too_long(archive_.file_name(), part_);
            }
            // A later code with the same id replaces the earlier one.
            if (id && code) codes[*id] = code;
        } else if (name.local == "cellXfs") {
            in_cell_formats_ = true;
        } else if (name.local == "xf" && in_cell_formats_) {
            // An entry without a readable id is kept as 0 instead of being dropped, because the
            // list is used by position and a gap would shift every later style.
            cell_format_ids.push_back(parse_id(attributes.get("numFmtId")).value_or(0));
        }
    }
    void end_element(const XmlName& name) override
    {
        // xf elements outside cellXfs belong to other lists and must not be added to this one.
        if (is_spreadsheet_namespace(name.uri) && name.local == "cellXfs") in_cell_formats_ = false;
    }
    void text(std::string_view) override {}

private:
    const ZipArchive& archive_;
    const std::string& part_;
    bool in_cell_formats_ = false;
};

}  // namespace

std::vector<NumberFormat> read_cell_formats(const ZipArchive& archive, const std::string& part)
{
    StylesEvents events(archive, part);
    parse_xml(archive.read(part, SMALL_PART_LIMITS), events, archive.file_name(), part);
    std::vector<NumberFormat> formats;
    formats.reserve(events.cell_format_ids.size());
    for (const unsigned id : events.cell_format_ids) {
        const auto code = events.codes.find(id);
        formats.push_back(code != events.codes.end() ? classify_format_code(code->second) : builtin_format(id));
    }
    return formats;
}

}  // namespace ledvora
