/*
 * Pins down what register_check reports about an inventory register, in which order and in which
 * Serbian words. The table of cases goes the whole way: Stored rows become InventoryRow cells, are
 * written to a working database, exported with their record ids and checked, and the findings are
 * cut down to Expected values that compare and print as a whole. Other tests hand rows straight to
 * register_check, which keeps the order they choose. The last test runs the check operation on a
 * database file and fixes its progress reports and how an exception thrown from one ends it.
 */
#include "db/working_database.hpp"
#include "inventory/register_check.hpp"
#include "operations/operations.hpp"
#include "pdf_test_support.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using K = FindingKind;

// One stored row: the cells the check reads, the others empty.
struct Stored {
    std::string number;
    // The defaults from here on raise no finding, so a case spells out just the cells it is about:
    // {"3"} is a clean row numbered 3.
    std::string date = "010203";
    std::string title = "Наслов";
    std::string binding = "t";
    std::string acquisition = "k";
};

InventoryRow inventory_row(const Stored& stored)
{
    InventoryRow row{};
    row[BROJ] = stored.number;
    row[DATUM] = stored.date;
    row[NASLOV] = stored.title;
    row[POVEZ] = stored.binding;
    row[NABAVKA] = stored.acquisition;
    return row;
}

// The part of a Finding that the cases compare. The defaulted == lets whole vectors be compared,
// order included, and << makes a failed comparison readable.
struct Expected {
    FindingKind kind;
    std::string number;
    std::int64_t record;
    std::string detail;
    friend bool operator==(const Expected&, const Expected&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Expected& e)
    {
        return out << finding_kind_name(e.kind) << " | " << e.number << " | " << e.record << " | " << e.detail;
    }
};

// Leaves out title and row, which FindingsCarryTheRowsTitleAndPosition checks. The initialisers
// must keep the field order of Expected.
std::vector<Expected> summary(const std::vector<Finding>& findings)
{
    std::vector<Expected> out;
    for (const Finding& f : findings) out.push_back({f.kind, f.number, f.record_id, f.detail});
    return out;
}

// The findings of a working database holding `stored` in that order, one record each (record
// ids from 1), read as the book reads it.
std::vector<Finding> findings_of(const std::vector<Stored>& stored)
{
    test::TempDir dir;
    std::vector<InventoryRow> rows;
    for (const Stored& s : stored) rows.push_back(inventory_row(s));
    test::write_working_database(dir / "rad.sqlite", rows);
    // The export sorts the rows by number and gives each copy a row of its own: a record "7; 8"
    // comes back as rows 7 and 8 with the same record id, so there can be more rows than `stored`
    // has entries.
    const ExportedRows exported = export_rows_with_records(dir / "rad.sqlite");
    return register_check(exported.rows, exported.record_ids);
}

// Rows in memory with the given numbers, everything else clean, record ids from 1.
std::vector<Finding> findings_of_numbers(const std::vector<std::string>& numbers)
{
    std::vector<InventoryRow> rows;
    std::vector<std::int64_t> ids;
    for (const std::string& number : numbers) {
        rows.push_back(inventory_row({number}));
        // The size is taken before the push, so the first id is 1.
        ids.push_back(static_cast<std::int64_t>(ids.size() + 1));
    }
    return register_check(rows, ids);
}

// Findings follow the book's order of rows, and within a row a fixed order of kinds: a missing
// number, or else repetition, spelling and gap, then date, title and codes. In the repeated case
// "5" of records 4 to 6 thus comes before "7" of record 1, and record 1 has two findings, because
// "7" occurs twice and also shares its value with "07".
TEST(RegisterCheck, EachKindInTheBooksOrder)
{
    // Numbers compare by value beyond 64 bits too: 18446744073709551615 and 18446744073709551616
    // are neighbours with no gap between them, while this number and 100000000000000000002 leave
    // out exactly two.
    const std::string huge_a = "99999999999999999999";  // past 64 bits, as the next ones
    // A gap is reported at the last number before it, within one series. In the gap case 1, 2, 5,
    // 7, 8, 12 leave out 3 to 4, 6 and 9 to 11, the last of these reported at "8", the second copy
    // of record 4. A1 and a3 are one series and leave out A2. "B 1" and "B3" are not joined by the
    // space, and numbers with a digit in the prefix or a letter at the end, such as 12A3 and X5Y,
    // give no gaps.
    const struct {
        const char* name;
        // A date passes as six digits, eight digits or dd.mm.yyyy. with the closing dot, white
        // space around it ignored, and only if the day exists: 290224 is clean, but 290223 is
        // reported, as no year ending in 23 here has a 29 February.
        std::vector<Stored> stored;
        // Codes are compared exactly, so " t" and "p " are unknown although t and p are known,
        // while an empty code is accepted. Each column counts for itself: "T" stands in two rows
        // as a binding, reported once at record 1, and in one row as an acquisition, reported at
        // record 2.
        std::vector<Expected> expected;
    } cases[] = {
        {"clean",
         {{"1", "010203", "А", "t", "k"},
          {"2", "15032024", "Б", "m", "r"},
          {"3", "01.02.2003.", "В", "", "p"},
          {"4; 5", " 290224 ", "Г", "t", ""}},
         {}},
        {"numbers empty or of white space come last, in their stored order",
         {{""}, {" \t"}, {"1"}},
         {{K::no_inventory_number, "", 1, "не штампа се у књизи"},
          {K::no_inventory_number, "", 2, "не штампа се у књизи"}}},
        {"repeated and spelled differently; a spelling repeated within a mixed group is also repeated",
         {{"7"}, {"07"}, {"7"}, {"5"}, {"5"}, {"5"}, {"6"}, {"A1"}, {"a1"}},
         {{K::repeated_number, "5", 4, "3 пута"},
          {K::repeated_number, "5", 5, "3 пута"},
          {K::repeated_number, "5", 6, "3 пута"},
          {K::repeated_number, "7", 1, "2 пута"},
          {K::number_spelled_differently, "7", 1, "„7“, „07“"},
          {K::number_spelled_differently, "07", 2, "„7“, „07“"},
          {K::repeated_number, "7", 3, "2 пута"},
          {K::number_spelled_differently, "7", 3, "„7“, „07“"},
          {K::number_spelled_differently, "A1", 8, "„A1“, „a1“"},
          {K::number_spelled_differently, "a1", 9, "„A1“, „a1“"}}},
        {"gaps per series, at the number below the gap; prefixes case-folded, only a digit-free prefix",
         {{"1"},
          {"2"},
          {"5"},
          {"7; 8"},
          {"12"},
          {"A1"},
          {"a3"},
          {"Ђ1"},
          {"ђ4"},
          {"B 1"},
          {"B3"},
          {"12A3"},
          {"12A5"},
          {"X5Y"},
          {"X7Y"}},
         {{K::numbering_gap, "2", 2, "од 3 до 4"},
          {K::numbering_gap, "5", 3, "6"},
          {K::numbering_gap, "8", 4, "од 9 до 11"},
          {K::numbering_gap, "A1", 6, "A2"},
          {K::numbering_gap, "Ђ1", 8, "од Ђ2 до Ђ3"}}},
        {"values without leading zeros and past 64 bits",
         {{"007"}, {"010"}, {huge_a}, {"100000000000000000002"}, {"18446744073709551615"}, {"18446744073709551616"}},
         {{K::numbering_gap, "007", 1, "од 8 до 9"},
          {K::numbering_gap, "010", 2, "од 11 до 18446744073709551614"},
          {K::numbering_gap, "18446744073709551616", 6, "од 18446744073709551617 до 99999999999999999998"},
          {K::numbering_gap, huge_a, 3, "од 100000000000000000000 до 100000000000000000001"}}},
        {"the gap at the value as first written, after the kinds before it",
         {{"0"}, {"2"}, {"3"}, {"00"}},
         {{K::number_spelled_differently, "0", 1, "„0“, „00“"},
          {K::numbering_gap, "0", 1, "1"},
          {K::number_spelled_differently, "00", 4, "„0“, „00“"}}},
        {"dates the book prints as typed, and missing ones",
         {{"1", "1.2.2003"},
          {"2", "31022003"},
          {"3", "01.02.2003."},
          {"4", "31.02.2003."},
          {"5", ""},
          {"6", " \t"},
          {"7", "2003"},
          {"8", "00.00.0000."},
          {"9", "290223"}},
         {{K::unrecognised_date, "1", 1, "штампа се као „1.2.2003“"},
          {K::unrecognised_date, "2", 2, "штампа се као „31022003“"},
          {K::unrecognised_date, "4", 4, "штампа се као „31.02.2003.“"},
          {K::no_date, "5", 5, ""},
          {K::no_date, "6", 6, ""},
          {K::unrecognised_date, "7", 7, "штампа се као „2003“"},
          {K::unrecognised_date, "8", 8, "штампа се као „00.00.0000.“"},
          {K::unrecognised_date, "9", 9, "штампа се као „290223“"}}},
        {"titles",
         {{"1", "010203", ""}, {"2", "010203", "  "}, {"3"}},
         {{K::no_title, "1", 1, ""}, {K::no_title, "2", 2, ""}}},
        {"unknown codes once per column and value, at the first row",
         {{"1", "010203", "А", "T", "k"},
          {"2", "010203", "А", "T", "T"},
          {"3", "010203", "А", "x", "r"},
          {"4", "010203", "А", " t", "p"},
          {"5", "010203", "А", "", "p "}},
         {{K::unknown_code, "1", 1, "Врста повеза „T“ у 2 реда"},
          {K::unknown_code, "2", 2, "Начин набавке „T“ у 1 реду"},
          {K::unknown_code, "3", 3, "Врста повеза „x“ у 1 реду"},
          {K::unknown_code, "4", 4, "Врста повеза „ t“ у 1 реду"},
          {K::unknown_code, "5", 5, "Начин набавке „p “ у 1 реду"}}},
        {"one row's findings in the order of the kinds",
         {{"1"}, {"", "", "", "x", "y"}},
         {{K::no_inventory_number, "", 2, "не штампа се у књизи"},
          {K::no_date, "", 2, ""},
          {K::no_title, "", 2, ""},
          {K::unknown_code, "", 2, "Врста повеза „x“ у 1 реду"},
          {K::unknown_code, "", 2, "Начин набавке „y“ у 1 реду"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(summary(findings_of(c.stored)), c.expected) << c.name;
}

TEST(RegisterCheck, FindingsCarryTheRowsTitleAndPosition)
{
    // Stored as 3 then 1, so the export puts record 2 first. Its row has both findings: number 2
    // is left out after 1, and "x" is no date. Title, row 0 and record id 2 must therefore all
    // come from the sorted row, not from the stored position.
    const std::vector<Finding> findings = findings_of({{"3", "010203", "Друга"}, {"1", "x", "Прва"}});
    ASSERT_EQ(findings.size(), 2u);
    for (const Finding& finding : findings) {
        EXPECT_EQ(finding.title, "Прва");
        EXPECT_EQ(finding.row, 0u);
        EXPECT_EQ(finding.record_id, 2);
    }
    EXPECT_EQ(findings[0].kind, K::numbering_gap);
    EXPECT_EQ(findings[1].kind, K::unrecognised_date);
}

// The form follows the last digit, except that 11 to 14 go with the larger numbers: 21 gives "пут"
// but 11 and 111 give "пута", and 22 gives "реда" but 112 gives "редова".
TEST(RegisterCheck, CountsTakeTheirSerbianForms)
{
    const std::pair<std::size_t, const char*> repeats[] = {
        {2, "2 пута"},  {4, "4 пута"},   {5, "5 пута"},     {11, "11 пута"},
        {21, "21 пут"}, {22, "22 пута"}, {111, "111 пута"},
    };
    for (const auto& [n, detail] : repeats) {
        // n equal numbers give n findings, each with the same count, so looking at the last one is
        // enough.
        const std::vector<Finding> findings = findings_of_numbers(std::vector<std::string>(n, "9"));
        ASSERT_EQ(findings.size(), n);
        EXPECT_EQ(findings.back().detail, detail);
    }
    const std::pair<std::size_t, const char*> rows[] = {
        {1, "у 1 реду"},     {2, "у 2 реда"},   {4, "у 4 реда"},   {5, "у 5 редова"},     {11, "у 11 редова"},
        {14, "у 14 редова"}, {21, "у 21 реду"}, {22, "у 22 реда"}, {112, "у 112 редова"},
    };
    for (const auto& [n, ending] : rows) {
        std::vector<InventoryRow> catalogue;
        // Numbers run from 1 without a gap and the other cells are clean, which leaves the unknown
        // binding "?" as the single finding, whatever n is.
        for (std::size_t i = 0; i < n; ++i)
            catalogue.push_back(inventory_row({std::to_string(i + 1), "010203", "А", "?"}));
        // The ids only have to match the rows in number; here they are all 1.
        const std::vector<Finding> findings = register_check(catalogue, std::vector<std::int64_t>(n, 1));
        ASSERT_EQ(findings.size(), 1u) << n;
        EXPECT_EQ(findings[0].detail, std::string("Врста повеза „?“ ") + ending);
    }
}

TEST(RegisterCheck, ManySpellingsAndLongOnesAreListedShort)
{
    std::vector<std::string> numbers;
    // Twelve spellings of the value 7, from "7" to eleven zeros and "7", each written once, so
    // that no repetition is reported beside them.
    for (std::size_t zeros = 0; zeros < 12; ++zeros) numbers.push_back(std::string(zeros, '0') + "7");
    std::string listed;
    // Builds the expected list of the first ten spellings; the two left over are only counted at
    // its end.
    for (std::size_t zeros = 0; zeros < 10; ++zeros) listed += (zeros ? ", „" : "„") + std::string(zeros, '0') + "7“";
    std::vector<Finding> findings = findings_of_numbers(numbers);
    ASSERT_EQ(findings.size(), 12u);
    for (const Finding& finding : findings) EXPECT_EQ(finding.detail, listed + " и још 2");

    // A spelling of 61 characters is cut to its first 40 in the detail and closed with an
    // ellipsis.
    findings = findings_of_numbers({"8", std::string(60, '0') + "8"});
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[1].number, std::string(60, '0') + "8") << "the number itself is whole";
    EXPECT_EQ(findings[1].detail, "„8“, „" + std::string(40, '0') + "…“");
}

// Here register_check gets the rows unsorted and keeps them so in its result: the two 5s are still
// found as a pair around the 3, and the gap at 3 is worked out from the values 3 and 5. Rows and
// record ids of different lengths are refused.
TEST(RegisterCheck, RowsOutOfTheBooksOrderAreStillGrouped)
{
    const std::vector<Expected> expected = {
        {K::repeated_number, "5", 1, "2 пута"},
        {K::numbering_gap, "3", 2, "4"},
        {K::repeated_number, "5", 3, "2 пута"},
    };
    EXPECT_EQ(summary(findings_of_numbers({"5", "3", "5"})), expected);
    EXPECT_THROW(register_check(std::vector<InventoryRow>(2), std::vector<std::int64_t>(1)), std::invalid_argument);
}

TEST(RegisterCheck, TheOperationReportsTheRowsReadThenCheckedAndAStopEndsIt)
{
    test::TempDir dir;
    const auto db = dir / "w.sqlite";
    // Three records make four rows, since "1; 2" is two copies. That is why the reports below
    // count 4.
    test::write_working_database(db, {test::numbered_row("1; 2"), test::numbered_row("5"), test::numbered_row("")});
    std::vector<std::pair<std::int64_t, double>> reports;
    const std::vector<Finding> findings = core_operations().check(db, [&](const ProgressReport& report) {
        // A report without a fraction would show up as -1 and fail the comparison.
        reports.emplace_back(report.done, report.fraction.value_or(-1));
    });
    EXPECT_EQ(findings.size(), 6u) << "four rows without a date, the gap and the copy without a number";
    // One report at the start, one when the rows are read, at 0.8, and one when they are checked.
    const std::vector<std::pair<std::int64_t, double>> expected = {{0, 0.0}, {4, 0.8}, {4, 1.0}};
    EXPECT_EQ(reports, expected);

    // Throws from the first, second and third report in turn; the exception must come out of check
    // each time with its type kept.
    for (std::size_t stop_at = 0; stop_at < expected.size(); ++stop_at) {
        std::size_t heard = 0;
        EXPECT_THROW(core_operations().check(db,
                                             [&](const ProgressReport&) {
                                                 if (heard++ == stop_at) throw std::runtime_error("stop");
                                             }),
                     std::runtime_error)
            << stop_at;
    }
}

}  // namespace
}  // namespace ledvora
