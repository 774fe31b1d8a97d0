#include "inventory/inventory_row.hpp"

#include "inventory/unicode_case.hpp"
#include "isis/field_text.hpp"
#include "isis/unicode_text.hpp"

namespace ledvora {

namespace {

const std::string COPY_TAG = "996";

// `a` and `b` joined by `separator`, leaving out whichever is empty.
std::string join_present(std::string a, std::string_view separator, const std::string& b)
{
    if (a.empty()) return b;
    if (!b.empty()) {
        a += separator;
        a += b;
    }
    return a;
}

std::string author(const FieldMap& fields)
{
    std::vector<std::string> names = vals(fields, "700", U'a');
    for (std::string& name : names) name = title_case(name);
    return join_present(join(names, "; "), " ", one(fields, "700", U'b'));
}

// The columns that describe the publication, the same for every copy.
void fill_publication_columns(InventoryRow& row, const FieldMap& fields)
{
    row[AUTOR] = author(fields);
    row[NASLOV] = join_present(one(fields, "200", U'a'), " : ", one(fields, "200", U'e'));
    row[MESTO] = one(fields, "210", U'a');
    row[IZDAVAC] = one(fields, "210", U'c');
    row[GODINA] = one(fields, "210", U'd');
    row[DIMENZIJE] = one(fields, "215", U'd');
}

// The columns that describe a copy; they read field 996 alone.
void fill_copy_columns(InventoryRow& row, const FieldMap& fields)
{
    row[BROJ] = one(fields, COPY_TAG, U'f');
    row[DATUM] = one(fields, COPY_TAG, U'o');
    row[POVEZ] = one(fields, COPY_TAG, U'6');
    row[NABAVKA] = one(fields, COPY_TAG, U'v');
    row[CENA] = one(fields, COPY_TAG, U'3');
    row[SIGNATURA] = one(fields, COPY_TAG, U'd');
    row[NAPOMENA] = join_present(one(fields, COPY_TAG, U'r'), "; ", one(fields, COPY_TAG, U'n'));
}

// `level` comes from decode, white space already stripped from both ends.
bool is_monographic_level(std::string_view level)
{
    return level.empty() || level == "m" || level == "M";
}

}  // namespace

std::string title_case(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    bool after_cased = false;
    for (std::size_t pos = 0; pos < value.size();) {
        const char32_t c = next_code_point(value, pos);
        if (after_cased) {
            append_lower(out, c);
        } else {
            append_title(out, c);
        }
        after_cased = is_cased(c);
    }
    return out;
}

InventoryRow inventory(const FieldMap& fields)
{
    InventoryRow row;
    fill_publication_columns(row, fields);
    fill_copy_columns(row, fields);
    return row;
}

bool is_monographic_record(const FieldMap& fields)
{
    for (const std::string& occurrence : fields.get("001")) {
        if (occurrence.find('^') == std::string::npos) {
            if (!is_monographic_level(decode(occurrence))) return false;
            continue;
        }
        for (const auto& [code, values] : parts(occurrence)) {
            if (code != U'c') continue;
            for (const std::string& level : values) {
                if (!is_monographic_level(level)) return false;
            }
        }
    }
    return true;
}

std::vector<InventoryRow> expand_copies(const FieldMap& fields)
{
    // The common row: the whole field map, the copy columns joining the values of all copies.
    const InventoryRow common = inventory(fields);

    Occurrences copies = fields.get(COPY_TAG);
    if (copies.empty()) copies.emplace_back();  // one copy without subfields

    std::vector<InventoryRow> rows;
    rows.reserve(copies.size());
    FieldMap one_copy;
    for (std::string& copy : copies) {
        one_copy.set(COPY_TAG, Occurrences{std::move(copy)});
        // The publication columns do not read field 996: a copy's row shares them with the
        // common row.
        InventoryRow row = common;
        fill_copy_columns(row, one_copy);
        for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
            if (column != BROJ && row[column].empty()) row[column] = common[column];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ledvora
