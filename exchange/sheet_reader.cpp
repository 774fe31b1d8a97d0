/*
 * Turns the XML events of a sheet part into rows and hands each one to the caller's function at
 * its end tag. A row start clears the single SheetRow that is used again for every row, a cell
 * start settles its column, type and style, and the events inside it gather value, formula or
 * inline text. At the cell's end finish_cell chooses the kind and stores the result. The callback
 * must therefore take what it needs before it returns. Shared formulas are remembered for the
 * whole sheet, and the cell with the text must come before those that refer to it.
 */
#include "exchange/sheet_reader.hpp"

#include "base/quoted_name.hpp"
#include "exchange/cell_escapes.hpp"
#include "exchange/formula_shift.hpp"
#include "exchange/sheet_limits.hpp"
#include "exchange/reader_failures.hpp"
#include "exchange/string_item.hpp"
#include "exchange/workbook_package.hpp"
#include "exchange/xml_stream.hpp"

#include <charconv>
#include <optional>
#include <unordered_map>

namespace ledvora {

namespace {

// The whole text has to be one number in range: "", "12a" and an overflowing number give nullopt.
template <typename Number>
std::optional<Number> whole_number(std::string_view text)
{
    Number value{};
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The text of a shared formula with the place of the cell that holds it, from which the distance
// to the other cells is measured.
struct SharedFormula {
    std::string text;
    std::int64_t row = 0;
    std::int64_t column = 0;
};

class SheetEvents final : public XmlEvents {
public:
    SheetEvents(const ZipArchive& archive, const std::string& part, const SharedStrings& shared_strings,
                const std::function<void(SheetRow&)>& on_row)
        : archive_(archive), part_(part), shared_strings_(shared_strings), on_row_(on_row)
    {
    }

    void start_element(const XmlName& name, const XmlAttributes& attributes) override
    {
        if (in_cell_) {
            // Counted in skipped cells too, since the depth is what tells the end of the cell from
            // the end of an element inside it.
            ++cell_depth_;
            if (skip_cell_) return;
            if (in_inline_) {
                inline_.start(name);
                return;
            }
            // Only direct children of the cell matter; a "v" nested deeper is not its value.
            if (cell_depth_ != 1 || !is_spreadsheet_namespace(name.uri)) return;
            if (name.local == "v") {
                collecting_ = &value_;
                has_value_ = true;
            } else if (name.local == "f") {
                collecting_ = &formula_;
                has_formula_ = true;
                const char* type = attributes.get("t");
                const char* index = attributes.get("si");
                // Without an index there is nothing to look up, so such a formula is treated as an
                // ordinary one.
                formula_shared_ = type && std::string_view(type) == "shared" && index;
                if (formula_shared_) formula_index_ = index;
            } else if (name.local == "is") {
                in_inline_ = true;
                has_inline_ = true;
            }
            return;
        }
        if (!is_spreadsheet_namespace(name.uri)) return;
        if (name.local == "row") {
            start_row(attributes.get("r"));
        } else if (name.local == "c" && in_row_) {
            start_cell(attributes);
        }
    }

    void end_element(const XmlName& name) override
    {
        if (in_cell_) {
            if (cell_depth_ > 0) {
                if (in_inline_) {
                    // Depth 0 means that the "is" element itself ends here; other ends belong to
                    // elements within it.
                    if (inline_.depth() == 0) {
                        in_inline_ = false;
                    } else {
                        inline_.end(name);
                    }
                }
                // Text between the children, such as line breaks, must not be added to the value
                // or formula just closed.
                if (cell_depth_ == 1) collecting_ = nullptr;
                --cell_depth_;
                return;
            }
            in_cell_ = false;
            if (!skip_cell_) finish_cell();
            return;
        }
        if (in_row_ && is_spreadsheet_namespace(name.uri) && name.local == "row") {
            in_row_ = false;
            // Called once per row element, also for a row without cells.
            on_row_(row_);
        }
    }

    void text(std::string_view data) override
    {
        if (!in_cell_ || skip_cell_) return;
        if (in_inline_) {
            inline_.text(data);
            if (inline_.too_long()) fail_cell_too_long(archive_.file_name(), part_, "ћелији " + cell_name());
        } else if (collecting_ && cell_depth_ == 1) {
            // The parser may deliver one text in several pieces, so each is appended.
            collecting_->append(data);
            // No value, text or formula a spreadsheet program writes is longer; refused here,
            // before it grows.
            if (collecting_->size() > MAX_ESCAPED_CELL_TEXT) {
                fail_cell_too_long(archive_.file_name(), part_, "ћелији " + cell_name());
            }
        }
    }

private:
    [[noreturn]] void damaged(const std::string& detail) const { fail_damaged(archive_.file_name(), part_, detail); }

    // Uses the current row and column, so it is meaningful only once start_cell has set the
    // column.
    std::string cell_name() const { return column_letters(column_) + std::to_string(row_.number); }

    void start_row(const char* number)
    {
        // A row without a number follows the one before it: after row 4 comes 5.
        std::int64_t row_number = last_row_ + 1;
        if (number) {
            const auto parsed = whole_number<std::int64_t>(number);
            if (!parsed) damaged("има ред са неисправним бројем " + quoted_name(number));
            row_number = *parsed;
        }
        // Row numbers must rise. As last_row_ starts at 0, this also refuses zero, negative and
        // repeated numbers; gaps are allowed.
        if (row_number <= last_row_ || row_number > SHEET_ROWS) {
            damaged("има ред " + std::to_string(row_number) + " ван реда");
        }
        last_row_ = row_number;
        last_column_ = 0;
        in_row_ = true;
        row_.number = row_number;
        row_.value_past_kept = false;
        // Empty cells are often left out of the file, so without this a column would still show
        // the value of an earlier row.
        for (SheetCell& cell : row_.cells) {
            cell.kind = SheetCell::Kind::Empty;
            cell.value.clear();
            cell.style = 0;
        }
    }

    void start_cell(const XmlAttributes& attributes)
    {
        // A cell without a reference stands right after the one before it.
        column_ = last_column_ + 1;
        if (const char* reference = attributes.get("r")) {
            const std::string_view text(reference);
            std::size_t split = 0;
            while (split < text.size() &&
                   ((text[split] >= 'A' && text[split] <= 'Z') || (text[split] >= 'a' && text[split] <= 'z'))) {
                ++split;
            }
            // "C5" splits into column 3 and row 5, and that row must be the one being read.
            // column_number gives 0 for a missing or overlong letter part.
            column_ = column_number(text.substr(0, split));
            const auto row = whole_number<std::int64_t>(text.substr(split));
            if (column_ == 0 || !row || *row != row_.number) {
                damaged("има ћелију са неисправном ознаком " + quoted_name(text) + " у реду " +
                        std::to_string(row_.number));
            }
        }
        // Covers both ways of getting a column: XFE gives 16385, as does a cell without a
        // reference after XFD.
        if (column_ > SHEET_COLUMNS) damaged("има ћелију ван листа у реду " + std::to_string(row_.number));
        last_column_ = column_;

        in_cell_ = true;
        cell_depth_ = 0;
        // Past column N only the header row matters, and only whether the cell holds a value.
        skip_cell_ = column_ > static_cast<std::int64_t>(KEPT_COLUMNS) && row_.number != 1;
        // The fields below keep their old contents; that does no harm, because a skipped cell
        // gathers nothing and never reaches finish_cell.
        if (skip_cell_) return;
        const char* type = attributes.get("t");
        // The file format leaves the type out for numbers.
        type_ = type ? type : "n";
        const char* style = attributes.get("s");
        // A style that cannot be read counts as style 0.
        style_ = style ? whole_number<std::uint32_t>(style).value_or(0) : 0;
        value_.clear();
        formula_.clear();
        formula_index_.clear();
        has_value_ = has_formula_ = has_inline_ = formula_shared_ = in_inline_ = false;
        collecting_ = nullptr;
    }

    // The formula's text as the cell shows it, or empty when the cell has none.
    std::string formula_text()
    {
        if (!has_formula_) return {};
        if (!formula_shared_) return formula_;
        // A shared formula with text is the first of its range and is kept for the others. If C2
        // holds A2*B2, then C5 with the same index is 3 rows and 0 columns away and gets A5*B5.
        if (!formula_.empty()) {
            shared_formulas_[formula_index_] = {formula_, row_.number, column_};
            return formula_;
        }
        const auto master = shared_formulas_.find(formula_index_);
        // With no text to shift, the cell falls back on its stored value in finish_cell.
        if (master == shared_formulas_.end()) return {};
        return shift_formula(master->second.text, row_.number - master->second.row, column_ - master->second.column);
    }

    void finish_cell()
    {
        // Beyond the kept columns only cells of row 1 come this far; they share one scratch cell,
        // of which just the presence of a value is used.
        SheetCell& cell = column_ <= static_cast<std::int64_t>(KEPT_COLUMNS) ? row_.cells[column_ - 1] : past_kept_;
        cell.style = style_;
        cell.value.clear();
        const std::string formula = formula_text();
        // Measured after the shift, which can lengthen a formula: A9 moved down one row is A10.
        if (formula.size() > MAX_FORMULA_TEXT && utf16_length(formula) > MAX_FORMULA_TEXT)
            fail_formula_too_long(archive_.file_name(), part_, cell_name());
        // A formula comes before the result stored beside it, which is then ignored.
        if (!formula.empty()) {
            cell.kind = SheetCell::Kind::Formula;
            cell.value = "=" + formula;
        } else if (type_ == "inlineStr" && has_inline_) {
            cell.kind = SheetCell::Kind::Text;
            cell.value = inline_.take();
        } else if (!has_value_) {
            cell.kind = SheetCell::Kind::Empty;
        } else if (type_ == "s") {
            cell.kind = SheetCell::Kind::Text;
            // An empty index leaves an empty text instead of failing as a bad reference.
            if (!value_.empty()) cell.value = shared_string();
        } else if (type_ == "str" || type_ == "inlineStr") {
            cell.kind = SheetCell::Kind::Text;
            // Shared strings were decoded when their table was read, so only texts written in the
            // cell itself are decoded here.
            cell.value = decode_cell_escapes(value_);
        } else {
            cell.kind = type_ == "n"   ? SheetCell::Kind::Number
                        : type_ == "b" ? SheetCell::Kind::Boolean
                        : type_ == "e" ? SheetCell::Kind::Error
                        : type_ == "d" ? SheetCell::Kind::IsoDate
                                       : SheetCell::Kind::Other;
            cell.value = value_;
        }
        // A UTF-8 text has at least as many bytes as UTF-16 units, so only a long one is counted.
        if (cell.kind == SheetCell::Kind::Text && cell.value.size() > MAX_CELL_TEXT &&
            utf16_length(cell.value) > MAX_CELL_TEXT) {
            fail_cell_too_long(archive_.file_name(), part_, "ћелији " + cell_name());
        }
        // The address tells whether the scratch cell was filled; start_row clears the flag for the
        // next row.
        if (&cell == &past_kept_ && cell.kind != SheetCell::Kind::Empty) row_.value_past_kept = true;
        // Draws off an inline text that a formula or another type left unused, since inline_ also
        // serves the next cell.
        if (has_inline_) inline_.take();
    }

    std::string_view shared_string() const
    {
        // Indexes count from 0, so one equal to the table's size is already past its end.
        const auto index = whole_number<std::size_t>(value_);
        if (!index || *index >= shared_strings_.size()) {
            damaged("има у ћелији " + cell_name() + " упућивање на непостојећи заједнички текст");
        }
        return shared_strings_[*index];
    }

    const ZipArchive& archive_;
    const std::string& part_;
    const SharedStrings& shared_strings_;
    const std::function<void(SheetRow&)>& on_row_;

    SheetRow row_;
    // Stands in for every header cell past the kept columns.
    SheetCell past_kept_;
    std::int64_t last_row_ = 0;
    std::int64_t last_column_ = 0;
    std::int64_t column_ = 0;
    bool in_row_ = false;

    bool in_cell_ = false;
    bool skip_cell_ = false;
    int cell_depth_ = 0;
    std::string type_;
    std::uint32_t style_ = 0;
    std::string value_;
    std::string formula_;
    std::string formula_index_;
    bool has_value_ = false;
    bool has_formula_ = false;
    bool formula_shared_ = false;
    bool has_inline_ = false;
    bool in_inline_ = false;
    StringItemText inline_;
    // Points to value_ or formula_ while that element is open, otherwise null, and then text is
    // ignored.
    std::string* collecting_ = nullptr;

    std::unordered_map<std::string, SharedFormula> shared_formulas_;
};

}  // namespace

void read_sheet_rows(const ZipArchive& archive, const std::string& part, const SharedStrings& shared_strings,
                     const std::function<void(SheetRow&)>& on_row)
{
    // The stream reports to `events`, which is declared first so that it outlives it.
    SheetEvents events(archive, part, shared_strings, on_row);
    XmlStream stream(events, archive.file_name(), part);
    // Rows reach on_row from inside this call, while the part is still being inflated, so the
    // sheet is never held whole.
    archive.stream(part, LARGE_PART_LIMITS, [&stream](std::string_view chunk) { stream.feed(chunk); });
    stream.finish();
}

}  // namespace ledvora
