/*
 * Builds the texts of inventory rows from a record's fields, and decides from field 001 whether
 * the record is monographic. inventory makes one row in which the values of all copies are joined;
 * expand_copies makes a row for each copy, starting from such a joined row and putting the copy's
 * own values over it. Both share fill_publication_columns, but the copy subfield codes are listed
 * twice, in fill_copy_columns and in copy_values, and the two lists have to agree.
 */
#include "inventory/inventory_row.hpp"

#include "base/unicode.hpp"
#include "base/utf8.hpp"
#include "isis/field_text.hpp"

#include <array>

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

// The joined values of several subfield codes of one tag, in one pass over its occurrences.
template <std::size_t N>
std::array<std::string, N> joined_values(const FieldMap& fields, std::string_view tag, const char32_t (&codes)[N])
{
    // Result i belongs to codes[i], whatever the order of the subfields in the record; callers
    // unpack the array by that order.
    std::array<std::string, N> joined;
    for (const std::string& occurrence : fields.get(tag)) {
        for_each_subfield(occurrence, [&](char32_t code, std::string_view value) {
            for (std::size_t i = 0; i < N; ++i) {
                if (codes[i] == code) append_joined_value(joined[i], value);
            }
        });
    }
    return joined;
}

// Collects the `a` and `b` values apart, over all occurrences, so every `a` value comes before the
// first `b` value: occurrences with a=AB, b=X and a=DE, b=Y give "Ab; De", a space, and then X
// joined with Y. Only the `a` values are title-cased.
std::string author(const FieldMap& fields)
{
    std::string names;
    std::string given;
    std::string value;
    for (const std::string& occurrence : fields.get("700")) {
        for_each_subfield(occurrence, [&](char32_t code, std::string_view bytes) {
            if (code == U'b') {
                append_joined_value(given, bytes);
            } else if (code == U'a') {
                // The buffer is shared by all subfields and is appended to, so the previous name
                // has to go first.
                value.clear();
                append_subfield_value(value, bytes);
                // Leaves only the lambda: the remaining subfields are still read, and an empty
                // name adds no stray "; ".
                if (value.empty()) return;
                if (!names.empty()) names += "; ";
                names += title_case(value);
            }
        });
    }
    return join_present(std::move(names), " ", given);
}

// The columns that describe the publication, the same for every copy.
void fill_publication_columns(InventoryRow& row, const FieldMap& fields)
{
    row[AUTOR] = author(fields);
    auto [title, subtitle] = joined_values(fields, "200", {U'a', U'e'});
    row[NASLOV] = join_present(std::move(title), " : ", subtitle);
    auto [place, publisher, year] = joined_values(fields, "210", {U'a', U'c', U'd'});
    row[MESTO] = std::move(place);
    row[IZDAVAC] = std::move(publisher);
    row[GODINA] = std::move(year);
    row[DIMENZIJE] = joined_subfield_values(fields, "215", U'd');
}

// The columns that describe a copy; they read field 996 alone.
void fill_copy_columns(InventoryRow& row, const FieldMap& fields)
{
    row[BROJ] = joined_subfield_values(fields, COPY_TAG, U'f');
    row[DATUM] = joined_subfield_values(fields, COPY_TAG, U'o');
    row[POVEZ] = joined_subfield_values(fields, COPY_TAG, U'6');
    row[NABAVKA] = joined_subfield_values(fields, COPY_TAG, U'v');
    row[CENA] = joined_subfield_values(fields, COPY_TAG, U'3');
    row[SIGNATURA] = joined_subfield_values(fields, COPY_TAG, U'd');
    // All `r` values come before all `n` values, even when they stem from different copies.
    // expand_copies keeps the same order.
    row[NAPOMENA] = join_present(joined_subfield_values(fields, COPY_TAG, U'r'), "; ",
                                 joined_subfield_values(fields, COPY_TAG, U'n'));
}

// `level` comes from decode, white space already stripped from both ends.
bool is_monographic_level(std::string_view level)
{
    // A missing level counts as monographic.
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
        // The first character has nothing before it and is title-cased. The state then follows the
        // character read, not the one written: in "DE LA" the space is not cased, so the L after
        // it starts a new word and the result is "De La".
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
    // The two calls fill separate columns, six and seven, which together make up the whole row, so
    // their order does not matter.
    fill_publication_columns(row, fields);
    fill_copy_columns(row, fields);
    return row;
}

bool is_monographic_record(const FieldMap& fields)
{
    // One occurrence with another level is enough to refuse the record. A record without field 001
    // is accepted.
    for (const std::string& occurrence : fields.get("001")) {
        // Without a subfield mark the whole occurrence is taken as the level; with one, only the
        // values of subfield `c` count, and an occurrence that has no `c` refuses nothing.
        if (occurrence.find('^') == std::string::npos) {
            if (!is_monographic_level(decode(occurrence))) return false;
            continue;
        }
        for (const auto& [code, values] : subfields_of(occurrence)) {
            if (code != U'c') continue;
            for (const std::string& level : values) {
                if (!is_monographic_level(level)) return false;
            }
        }
    }
    return true;
}

namespace {

// The copy columns of one occurrence of field 996, read in one pass over its subfields.
struct CopyValues {
    // The two notes stay apart until all copies are read. Copies with r=A, n=B and r=C, n=D must
    // give "A; C; B; D" in the common row, which could not be built from notes already joined per
    // copy.
    std::string broj, datum, povez, nabavka, cena, signatura, note_r, note_n;
};

CopyValues copy_values(std::string_view occurrence)
{
    CopyValues values;
    for_each_subfield(occurrence, [&values](char32_t code, std::string_view value) {
        std::string* target = nullptr;
        switch (code) {
        case U'f': target = &values.broj; break;
        case U'o': target = &values.datum; break;
        case U'6': target = &values.povez; break;
        case U'v': target = &values.nabavka; break;
        case U'3': target = &values.cena; break;
        case U'd': target = &values.signatura; break;
        case U'r': target = &values.note_r; break;
        case U'n': target = &values.note_n; break;
        // Other codes leave here, so `target` is set whenever the append below is reached.
        default: return;
        }
        append_joined_value(*target, value);
    });
    return values;
}

void append_joined_text(std::string& out, const std::string& text)
{
    // An empty value adds no separator, so a copy lacking a column leaves no trace in the joined
    // text.
    if (text.empty()) return;
    if (!out.empty()) out += "; ";
    out += text;
}

}  // namespace

std::vector<InventoryRow> expand_copies(const FieldMap& fields)
{
    std::vector<CopyValues> copies;
    for (const std::string& occurrence : fields.get(COPY_TAG)) copies.push_back(copy_values(occurrence));
    // A record without field 996 still gives one row, with its publication columns filled and its
    // copy columns empty.
    if (copies.empty()) copies.emplace_back();  // one copy without subfields

    // The common row: the publication columns, and copy columns joining the values of all
    // copies, as one pass over the whole field map would give them.
    InventoryRow common;
    fill_publication_columns(common, fields);
    std::string note_r;
    std::string note_n;
    // This loop only reads the copies. It has to finish before the loop further down, which moves
    // their texts out.
    for (const CopyValues& copy : copies) {
        append_joined_text(common[BROJ], copy.broj);
        append_joined_text(common[DATUM], copy.datum);
        append_joined_text(common[POVEZ], copy.povez);
        append_joined_text(common[NABAVKA], copy.nabavka);
        append_joined_text(common[CENA], copy.cena);
        append_joined_text(common[SIGNATURA], copy.signatura);
        append_joined_text(note_r, copy.note_r);
        append_joined_text(note_n, copy.note_n);
    }
    common[NAPOMENA] = join_present(std::move(note_r), "; ", note_n);

    std::vector<InventoryRow> rows;
    rows.reserve(copies.size());
    for (CopyValues& copy : copies) {
        // A copy's own value wins; an empty one takes the common row's, except the number.
        InventoryRow row = common;
        // Assigned even when empty, so that a copy without a number does not show the numbers of
        // the others. With copies f=12, o=2001 and f=13, the second row has the number "13" and
        // takes the date "2001" from the common row.
        row[BROJ] = std::move(copy.broj);
        const auto own = [&row](Column column, std::string&& value) {
            if (!value.empty()) row[column] = std::move(value);
        };
        own(DATUM, std::move(copy.datum));
        own(POVEZ, std::move(copy.povez));
        own(NABAVKA, std::move(copy.nabavka));
        own(CENA, std::move(copy.cena));
        own(SIGNATURA, std::move(copy.signatura));
        // The note is replaced as a whole: a copy with only one of its two parts does not get the
        // other part from the common row.
        own(NAPOMENA, join_present(std::move(copy.note_r), "; ", copy.note_n));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace ledvora
