/*
 * Reads one source record with its fields back from the working database, and cuts a field's
 * decoded text into subfields. stored_record collects the fields as SQLite returns them and sorts
 * them afterwards by tag_key; field_parts works on text alone and needs no database.
 */
#include "db/stored_record.hpp"

#include "base/failure.hpp"
#include "base/failure_context.hpp"
#include "base/file_io.hpp"
#include "base/quoted_name.hpp"
#include "base/utf8.hpp"
#include "db/sqlite.hpp"

#include <algorithm>
#include <tuple>

namespace ledvora {

namespace {

// Numeric tags first, by their number ("2" before "10"); any other after them, as text.
auto tag_key(const StoredField& field)
{
    const std::string& tag = field.tag;
    // Nine digits at most keep std::stol in range where long has 32 bits: 999999999 fits, ten
    // digits might not. A longer tag sorts as text.
    const bool numeric = !tag.empty() && tag.size() <= 9 &&
                         std::all_of(tag.begin(), tag.end(), [](char c) { return c >= '0' && c <= '9'; });
    // false sorts before true, hence the negation. "010" and "10" tie at 10 and are then told
    // apart by their text.
    return std::make_tuple(!numeric, numeric ? std::stol(tag) : 0L, std::string_view(tag), field.occurrence);
}

}  // namespace

StoredRecord stored_record(const std::filesystem::path& db, std::int64_t record_id)
{
    bool exists = false;
    StoredRecord record = in_context("прочитати радну базу", db, [&] {
        Connection connection(db, Connection::Mode::ReadOnly);
        StoredRecord found;
        found.id = record_id;
        Statement count = connection.prepare("SELECT COUNT(*) FROM records WHERE id = ?1");
        count.bind(1, record_id);
        count.step();
        // A missing record is only noted here and thrown after in_context has returned, as a
        // sentence of its own.
        exists = count.column_int(0) > 0;
        if (connection.has_table("metadata")) {
            Statement format = connection.prepare("SELECT value FROM metadata WHERE key = 'source_format'");
            if (format.step()) found.source_format = format.column_text(0);
        }
        Statement fields = connection.prepare("SELECT tag, occurrence, decoded FROM fields WHERE record_id = ?1");
        fields.bind(1, record_id);
        while (fields.step()) {
            // The texts are copied because the next step invalidates what SQLite returned.
            found.fields.push_back(
                {std::string(fields.column_text(0)), fields.column_int(1), std::string(fields.column_text(2))});
        }
        return found;
    });
    if (!exists) {
        throw Failure("Запис " + std::to_string(record_id) + " није у радној бази " + quoted_name(path_to_utf8(db)) +
                      ".");
    }
    std::stable_sort(record.fields.begin(), record.fields.end(),
                     [](const StoredField& a, const StoredField& b) { return tag_key(a) < tag_key(b); });
    return record;
}

std::vector<FieldPart> field_parts(std::string_view decoded)
{
    std::vector<FieldPart> parts;
    std::size_t at = decoded.find('^');
    // Without a delimiter `at` is npos, so the whole text, even an empty one, becomes one part
    // with no code. "x^aY" gives {"", "x"} and {"a", "Y"}; "^aY" has no leading part.
    if (at != 0) parts.push_back({"", std::string(decoded.substr(0, at))});
    while (at != std::string_view::npos) {
        const std::size_t start = at + 1;
        const std::size_t next = decoded.find('^', start);
        const std::string_view body = decoded.substr(start, next == std::string_view::npos ? std::string_view::npos
                                                                                           : next - start);
        // The code is one character, which may take several bytes.
        std::size_t code_end = 0;
        // A lone "^" leaves the body empty; its part then keeps an empty code and value.
        if (!body.empty()) next_code_point(body, code_end);
        parts.push_back({std::string(body.substr(0, code_end)), std::string(body.substr(code_end))});
        at = next;
    }
    return parts;
}

}  // namespace ledvora
