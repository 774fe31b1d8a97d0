/*
 * Checks how a field map turns into inventory rows: title casing, the test for monographic
 * records, the columns of one row and the expansion into one row per copy. Input literals are
 * UTF-8 and pass through `field_map`, which stores them in the legacy code page, while the
 * expected columns stay UTF-8, so the decoding is exercised as well. The fixed cases spell out the
 * rules, and the last test then reads a generated catalogue through `IsoReader` and compares
 * `expand_copies` with a slower reference built on `inventory`.
 */
#include "inventory/inventory_row.hpp"
#include "isis/field_text.hpp"
#include "base/utf8.hpp"

#include "generator/catalogue_writers.hpp"
#include "isis/iso_reader.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

namespace ledvora {
namespace {

// UTF-8 text to the legacy code page, so that fields hold what a catalogue holds.
std::string legacy(std::string_view text)
{
    std::string out;
    // `next_code_point` moves `pos` past the character it decodes, which is why the loop has no
    // step of its own.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_code_point(text, pos);
        // Searches the decoding table backwards: the lowest byte that decodes to the character
        // wins, and 256 means that none does.
        int byte = 0;
        while (byte < 256 && legacy_character(static_cast<unsigned char>(byte)) != c) ++byte;
        // A literal that the code page cannot hold stops the test instead of silently losing a
        // character.
        if (byte == 256) throw std::invalid_argument("no legacy byte");
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// A tag listed twice becomes two occurrences, in the order listed; the cases with several authors
// or copies rely on that.
FieldMap field_map(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    FieldMap map;
    for (const auto& [tag, text] : fields) map.append(tag, legacy(text));
    return map;
}

TEST(TitleCase, Examples)
{
    // A letter that follows no letter takes its title case and the letters after it become lower
    // case. Digits, hyphens and apostrophes are not letters, so the R in 3RD begins a word and
    // gives 3Rd.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ПЕТРОВИЋ", "Петровић"},
        {"ПЕТРОВИЋ-ЊЕГОШ", "Петровић-Његош"},
        {"O'NEIL", "O'Neil"},
        {"3RD", "3Rd"},
        {"mcDONALD", "Mcdonald"},
        {"ivo andrić", "Ivo Andrić"},
        {"ßa STRAßE", "Ssa Straße"},  // full title mapping; ß after a letter stays ß
        {"ǆURIĆ", "ǅurić"},           // the title case of a digraph differs from its upper case
        {"ΣΟΦΙΑΣ", "Σοφιασ"},         // each character mapped on its own: no final-sigma rule
        {"  x", "  X"},
        {"", ""},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(title_case(value), expected) << value;
}

TEST(MonographicRecord, Levels)
{
    // A single level other than m, in any occurrence, makes the answer false; blank levels do not
    // count, and a record with no level at all passes. So "^c  ^cM" passes on its M, "^cm^cs"
    // fails on its second level, and text without a subfield mark, such as "00000000000001", is
    // itself taken as a level.
    const std::pair<FieldMap, bool> cases[] = {
        {field_map({{"200", "^aX"}}), true},
        {field_map({{"001", "m"}}), true},
        {field_map({{"001", "M"}}), true},
        {field_map({{"001", " m\t"}}), true},
        {field_map({{"001", "^cm"}}), true},
        {field_map({{"001", "^c"}}), true},
        {field_map({{"001", "^c  ^cM"}}), true},
        {field_map({{"001", "^ax^bs"}}), true},
        {field_map({{"001", "^Cs"}}), true},  // only the lower-case code c counts
        {field_map({{"001", "^cs"}}), false},
        {field_map({{"001", "am"}}), false},
        {field_map({{"001", "м"}}), false},
        {field_map({{"001", "^cm^cs"}}), false},
        {field_map({{"001", "m"}, {"001", "s"}}), false},
        {field_map({{"001", "^cm"}, {"001", "00000000000001"}}), false},
        {FieldMap{}, true},
    };
    for (const auto& [fields, expected] : cases) {
        // The message shows the first occurrence of the first tag; the empty map has none, so it
        // must not be indexed.
        EXPECT_EQ(is_monographic_record(fields), expected) << (fields.tags.empty() ? "" : fields.tags[0].second[0]);
    }
}

TEST(Inventory, PublicationColumns)
{
    struct Case {
        FieldMap fields;
        Column column;
        std::string_view expected;
    };
    // Values of one subfield are joined across all occurrences before the subfields are joined to
    // each other. Two titles with ^aA^aB^eC and ^eD therefore give "A; B : C; D", and two authors
    // give both surnames before both given names. A subfield without a value adds no separator,
    // and only the surname is title-cased: pETAR stays as it is.
    const Case cases[] = {
        {field_map({{"700", "^aПЕТРОВИЋ^bПетар"}, {"700", "^aЈОВАНОВИЋ^bЈован"}}), AUTOR,
         "Петровић; Јовановић Петар; Јован"},
        {field_map({{"700", "^bПетар"}}), AUTOR, "Петар"},
        {field_map({{"700", "^aПЕТРОВИЋ^b"}}), AUTOR, "Петровић"},
        {field_map({{"700", "^bpETAR"}}), AUTOR, "pETAR"},
        {field_map({{"200", "^aНа Дрини ћуприја^eроман"}}), NASLOV, "На Дрини ћуприја : роман"},
        {field_map({{"200", "^eроман"}}), NASLOV, "роман"},
        {field_map({{"200", "^aA^aB^eC"}, {"200", "^eD"}}), NASLOV, "A; B : C; D"},
        {field_map({{"210", "^aБеоград^cПросвета^d1961"}, {"210", "^aЗагреб"}}), MESTO, "Београд; Загреб"},
        {field_map({{"210", "^aБеоград^cПросвета^d1961"}}), IZDAVAC, "Просвета"},
        {field_map({{"210", "^aБеоград^cПросвета^d1961"}}), GODINA, "1961"},
        {field_map({{"215", "^a300 стр.^d20 cm"}}), DIMENZIJE, "20 cm"},
        {field_map({{"996", "^rоштећена^nпоклон"}}), NAPOMENA, "оштећена; поклон"},
        {field_map({{"996", "^nпоклон"}}), NAPOMENA, "поклон"},
        {field_map({{"996", "^f12^o20240101^6t^vk^3500^dII 821"}}), SIGNATURA, "II 821"},
        {field_map({{"996", "^f12^o20240101^6t^vk^3500^dII 821"}}), POVEZ, "t"},
        {FieldMap{}, BROJ, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(inventory(c.fields)[c.column], c.expected) << COLUMNS[c.column];
}

// The copy columns of each expanded row.
struct CopyColumns {
    std::string broj, datum, nabavka, cena, signatura, napomena;
    friend bool operator==(const CopyColumns&, const CopyColumns&) = default;
    // GoogleTest prints rows through this operator when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const CopyColumns& c)
    {
        return out << c.broj << " | " << c.datum << " | " << c.nabavka << " | " << c.cena << " | " << c.signatura
                   << " | " << c.napomena;
    }
};

std::vector<CopyColumns> copy_columns(const FieldMap& fields)
{
    std::vector<CopyColumns> out;
    for (const InventoryRow& row : expand_copies(fields)) {
        // The order must match the declaration of `CopyColumns`: all six members are strings, so a
        // swapped pair would still compile.
        out.push_back({row[BROJ], row[DATUM], row[NABAVKA], row[CENA], row[SIGNATURA], row[NAPOMENA]});
    }
    return out;
}

TEST(ExpandCopies, OneRowPerCopyFilledFromAllCopies)
{
    struct Case {
        std::string_view name;
        FieldMap fields;
        std::vector<CopyColumns> expected;
    };
    // A column empty in a copy takes the joined value of all copies; the number alone is never
    // filled. In "prices", ^3500 is subfield 3 with the value 500, so copy 2, which has no price,
    // gets "500; 600" while copies 1 and 3 keep their own. Filling goes by whole column: a copy
    // with only ^r does not borrow another copy's ^n.
    const Case cases[] = {
        {"prices",
         field_map({{"996", "^f1^3500"}, {"996", "^f2"}, {"996", "^f3^3600"}}),
         {{"1", "", "", "500", "", ""}, {"2", "", "", "500; 600", "", ""}, {"3", "", "", "600", "", ""}}},
        {"codes and dates",
         field_map({{"996", "^f1^vk^o010203"}, {"996", "^f2^vp"}, {"996", "^f3^dA 1"}}),
         {{"1", "010203", "k", "", "A 1", ""},
          {"2", "010203", "p", "", "A 1", ""},
          {"3", "010203", "k; p", "", "A 1", ""}}},
        {"two numbers in one copy", field_map({{"996", "^f12^f13"}}), {{"12; 13", "", "", "", "", ""}}},
        {"copy without a number",
         field_map({{"996", "^f1^3500"}, {"996", "^dB 2"}}),
         {{"1", "", "", "500", "B 2", ""}, {"", "", "", "500", "B 2", ""}}},
        {"notes per column",
         field_map({{"996", "^f1^rстара"}, {"996", "^f2^nпоклон"}, {"996", "^f3"}}),
         {{"1", "", "", "", "", "стара"}, {"2", "", "", "", "", "поклон"}, {"3", "", "", "", "", "стара; поклон"}}},
        {"no field 996", field_map({{"200", "^aX"}}), {{"", "", "", "", "", ""}}},
        {"one empty copy", field_map({{"996", ""}}), {{"", "", "", "", "", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(copy_columns(c.fields), c.expected) << c.name;
}

TEST(ExpandCopies, PublicationColumnsInEveryRow)
{
    // The two copies stand between other tags, so the rows must not depend on the fields of a copy
    // being adjacent.
    const FieldMap fields =
        field_map({{"996", "^f1"}, {"700", "^aАНДРИЋ^bИво"}, {"996", "^f2"}, {"200", "^aПроклета авлија"}});
    const std::vector<InventoryRow> rows = expand_copies(fields);
    ASSERT_EQ(rows.size(), 2u);
    for (const InventoryRow& row : rows) {
        EXPECT_EQ(row[AUTOR], "Андрић Иво");
        EXPECT_EQ(row[NASLOV], "Проклета авлија");
    }
    // Without field 996 there is still one row, equal to that of the whole record.
    const std::vector<InventoryRow> alone = expand_copies(field_map({{"200", "^aX"}, {"210", "^d1945"}}));
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0], inventory(field_map({{"200", "^aX"}, {"210", "^d1945"}})));
}

TEST(Columns, KeysAndLabels)
{
    EXPECT_EQ(COLUMNS[BROJ], "broj");
    EXPECT_EQ(COLUMNS[NAPOMENA], "napomena");
    EXPECT_EQ(LABELS[BROJ], "Инвентарни број");
    EXPECT_EQ(LABELS[NABAVKA], "Начин набавке");
}

}  // namespace
}  // namespace ledvora

namespace ledvora {
namespace {

// The copy expansion as first defined: each copy's row is `inventory` of the field map with
// field 996 holding that copy alone, empty columns but the number filled from the row of the
// whole record. The fast expansion must agree on a whole generated catalogue.
std::vector<InventoryRow> expand_by_definition(const FieldMap& fields)
{
    const InventoryRow common = inventory(fields);
    Occurrences copies = fields.get("996");
    // One empty copy stands in for a missing field 996, so that such a record still yields a row.
    if (copies.empty()) copies.emplace_back();
    std::vector<InventoryRow> rows;
    for (const std::string& copy : copies) {
        FieldMap one_copy = fields;
        // Replaces every occurrence of 996 at once; the other fields stay, so the publication
        // columns come out the same for each copy.
        one_copy.set("996", {copy});
        InventoryRow row = inventory(one_copy);
        // Starts past column 0, the number: a copy without one must not take the joined numbers of
        // the others.
        for (std::size_t column = 1; column < COLUMN_COUNT; ++column) {
            if (row[column].empty()) row[column] = common[column];
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ExpandCopies, AgreesWithTheDefinitionOnAGeneratedCatalogue)
{
    generator::CatalogueState catalogue(99);
    IsoReader reader = IsoReader::from_bytes([&] {
        std::string bytes;
        for (int i = 0; i < 3000; ++i) bytes += generator::iso_record_bytes(generator::next_record(catalogue));
        return bytes;
    }());
    int multi_copy = 0;
    while (auto record = reader.next()) {
        // Notes on both subfields and empty values make the joins interesting.
        record->fields.append("996", "^f^r  ^nа^rб^3#");
        // Stops at the first record that differs and names it by its id.
        ASSERT_EQ(expand_copies(record->fields), expand_by_definition(record->fields)) << record->id;
        // The occurrence appended above counts too, so more than 2 means at least two copies of
        // the record's own.
        multi_copy += record->fields.get("996").size() > 2;
    }
    // Keeps the comparison from passing on a catalogue that hardly has records with several
    // copies.
    EXPECT_GT(multi_copy, 100);
}

}  // namespace
}  // namespace ledvora
