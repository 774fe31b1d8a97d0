// The quick search for a printable row must say exactly what the full selection says, only
// without reading and ordering every row.
#include "db/working_database.hpp"
#include "generator/catalogue_generator.hpp"
#include "inventory/inventory_numbers.hpp"
#include "base/failure.hpp"
#include "pdf_test_support.hpp"
#include "print/row_selection.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ledvora {
namespace {

using test::numbered_row;
using test::TempDir;
using test::write_working_database;

using Bound = std::optional<std::string>;

// A working database of `count` generated source records, with every number it holds.
std::vector<std::string> generate_database(const std::filesystem::path& db, std::uint64_t seed, int count)
{
    // One state is handed to every call of the generator, so the records of a catalogue are
    // produced in sequence from a single seed.
    generator::CatalogueState catalogue(seed);
    std::vector<std::string> numbers;
    std::int64_t id = 0;
    import_records(
        [&]() -> std::optional<SourceRecord> {
            // The id is tested before it is raised, so the records get ids 1 to count and a
            // further pull ends the import.
            if (id >= count) return std::nullopt;
            SourceRecord record = generator::next_source_record(catalogue, ++id);
            return record;
        },
        db, "ISO");
    for (const InventoryRow& row : stored_rows(db)) {
        // A cell may hold several numbers. Each one is collected separately, in stored order and
        // with duplicates kept, while blank parts are dropped because a blank text is no usable
        // bound.
        for (std::string& number : split_inventory_numbers(row[BROJ])) {
            if (!number.empty()) numbers.push_back(std::move(number));
        }
    }
    return numbers;
}

std::string describe(const Bound& first, const Bound& last)
{
    return first.value_or("(open)") + " .. " + last.value_or("(open)");
}

TEST(HasSelectedPdfRows, AgreesWithTheFullSelectionOnGeneratedCatalogues)
{
    // Two seeds give two different catalogues to compare on; each gets its own folder, so the
    // databases cannot mix.
    for (const std::uint64_t seed : {3u, 17u}) {
        TempDir dir;
        const auto db = dir / "generated.sqlite";
        const std::vector<std::string> numbers = generate_database(db, seed, 400);
        ASSERT_GT(numbers.size(), 100u) << "the generator gave too few numbers to test with";

        // Ranges made of numbers the catalogue holds (each one alone, and pairs), numbers just
        // beside them, texts that sort among or after them, and open ends.
        std::vector<std::pair<Bound, Bound>> ranges = {
            {std::nullopt, std::nullopt},
            {"0", "0"},
            {"99999999", std::nullopt},
            {std::nullopt, "0"},
            {"A", "Z"},
            {"zz", std::nullopt},
            {"1a", "1z"},
            {"00001", "1"},
        };
        // Taking every 37th number keeps the run short while still drawing bounds from the whole
        // catalogue. With more than 100 numbers there are at least three rounds, at 0, 37 and 74.
        for (std::size_t i = 0; i < numbers.size(); i += 37) {
            ranges.emplace_back(numbers[i], numbers[i]);
            ranges.emplace_back(numbers[i], std::nullopt);
            ranges.emplace_back(std::nullopt, numbers[i]);
            // Appending a letter gives bounds right beside a stored number, where an imprecise
            // comparison in the quick search would show.
            ranges.emplace_back(numbers[i] + "a", numbers[i] + "b");
            // The numbers are in stored order, not sorted, so a pair is used only when its first
            // is the smaller. A reversed range would make the selection fail with a message
            // instead of giving an answer to compare.
            if (i + 5 < numbers.size() && inventory_number_less(numbers[i], numbers[i + 5])) {
                ranges.emplace_back(numbers[i], numbers[i + 5]);
            }
        }
        int with_rows = 0;
        int without_rows = 0;
        for (const auto& [first, last] : ranges) {
            // The full selection serves as the reference: the quick search must say yes exactly
            // when it returns at least one row.
            const bool expected = !selected_pdf_rows(db, first, last).empty();
            EXPECT_EQ(has_selected_pdf_rows(db, first, last), expected)
                << "seed " << seed << ": " << describe(first, last);
            (expected ? with_rows : without_rows) += 1;
        }
        // Both answers must have come up, or the comparison proved little.
        EXPECT_GT(with_rows, 10) << "seed " << seed;
        EXPECT_GT(without_rows, 3) << "seed " << seed;
    }
}

TEST(HasSelectedPdfRows, CellsWithSeveralBlankOrPaddedNumbers)
{
    TempDir dir;
    const auto db = dir / "cells.sqlite";
    // Only the second number of a cell may be inside the range; separators alone and white
    // space are no number at all.
    write_working_database(db, {numbered_row(""), numbered_row(" ; % "), numbered_row("\t"), numbered_row("3; 40"),
                                numbered_row(" 7 "), numbered_row("B12%b15")});
    struct Case {
        Bound first, last;
        bool expected;
    };
    // The numbers present are 3, 40, 7, B12 and b15. The range 4 to 6 finds nothing, so the cell
    // "3; 40" counts as two numbers and not as a span. From b13, the end B15 reaches b15 whatever
    // the letter case, while b14 falls short of it. An open range from 41 still finds B12, because
    // numbers with a letter in front sort after plain ones, and nothing sorts after C.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true},
        {"40", "40", true},
        {"20", "50", true},
        {"4", "6", false},
        {" 7 ", "7", true},
        {"8", "39", false},
        {"b13", "B15", true},
        {"b13", "b14", false},
        {"41", std::nullopt, true},
        {"C", std::nullopt, false},
        {std::nullopt, "2", false},
    };
    for (const Case& c : cases) {
        // Both functions are held to the same written answer, so an error they share cannot hide
        // as it could in a mere comparison of the two.
        EXPECT_EQ(has_selected_pdf_rows(db, c.first, c.last), c.expected) << describe(c.first, c.last);
        EXPECT_EQ(selected_pdf_rows(db, c.first, c.last).empty(), !c.expected) << describe(c.first, c.last);
    }

    const auto blank = dir / "blank.sqlite";
    write_working_database(blank, {numbered_row(""), numbered_row(" ; % ")});
    // Rows exist here, but none has a number, so even a range open at both ends selects nothing.
    EXPECT_FALSE(has_selected_pdf_rows(blank, std::nullopt, std::nullopt));
}

TEST(HasSelectedPdfRows, TheRangeFailsFirstWithItsMessage)
{
    TempDir dir;
    const auto missing_tables = dir / "empty.sqlite";
    // An empty file opens as an SQLite database without tables, so any query for rows fails. A
    // bound's own message can therefore appear only if the range is checked before the rows are
    // read.
    test::write_file(missing_tables, "");
    struct Case {
        Bound first, last;
        std::string message;
    };
    // A bound that is present but blank differs from an open one: it is refused, at either end.
    // The last case compares by number, since 10 sorts before 9 as text.
    const Case cases[] = {
        {" ", std::nullopt, "Унесите инвентарни број за сваку укључену границу распона."},
        {std::nullopt, "", "Унесите инвентарни број за сваку укључену границу распона."},
        {"10", "9", "Почетни инвентарни број не може бити већи од крајњег."},
    };
    for (const Case& c : cases) {
        try {
            has_selected_pdf_rows(missing_tables, c.first, c.last);
            // Reached only when the call returns normally; an exception of a type other than
            // Failure leaves the loop and fails the test.
            ADD_FAILURE() << "no failure for " << describe(c.first, c.last);
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.message);
        }
    }
    // The range 9 to 10 is valid, so this call gets past the bounds and meets the missing tables.
    EXPECT_ANY_THROW(has_selected_pdf_rows(missing_tables, "9", "10"));  // the database's own failure
}

}  // namespace
}  // namespace ledvora
