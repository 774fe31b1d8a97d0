/*
 * Decides which inventory numbers fall in the chosen range and delivers their rows. PrintedRange
 * holds the bounds as comparison keys, and every selection here asks it. The source first lists
 * the numbers in export order and drops those outside, then reads one stored row per call; the
 * vector form simply drains that source. The check for a printable row works on the stored cells
 * instead.
 */
#include "print/row_selection.hpp"

#include "db/export_order.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_number_key.hpp"
#include "inventory/inventory_numbers.hpp"
#include "base/unicode.hpp"

#include <algorithm>
#include <memory>

namespace ledvora {

PrintedRange::PrintedRange(const std::optional<std::string>& first, const std::optional<std::string>& last)
{
    if (first) low_ = inventory_number_key(*first);
    if (last) high_ = inventory_number_key(*last);
}

bool PrintedRange::printed(std::string_view number) const
{
    // Comes before the test for open bounds, so a blank number is left out of a fully open range
    // too.
    if (strip_white_space(number).empty()) return false;
    if (!low_ && !high_) return true;
    const InventoryNumberKey key = inventory_number_key(number);
    // Both tests are strict and negated, so a key equal to a bound is printed.
    return !(low_ && key < *low_) && !(high_ && *high_ < key);
}

std::vector<PrintRow> select_print_rows(std::vector<PrintRow> rows, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last)
{
    const PrintedRange range(first, last);
    const auto outside = [&](const PrintRow& row) { return !range.printed(row[PRINT_BROJ]); };
    // remove_if keeps the remaining rows in their order.
    rows.erase(std::remove_if(rows.begin(), rows.end(), outside), rows.end());
    return rows;
}

PrintRowSource selected_pdf_source(const std::filesystem::path& db, const std::optional<std::string>& first,
                                   const std::optional<std::string>& last)
{
    const auto [from, to] = validate_inventory_range(first, last);
    const PrintedRange range(from, to);
    // Shared, because std::function needs a copyable callable; copies of the source therefore also
    // share one position and advance together.
    auto numbers = std::make_shared<std::vector<ExportedNumber>>(export_order(db));
    std::erase_if(*numbers, [&](const ExportedNumber& entry) { return !range.printed(entry.number); });
    // The list lives as long as the source, so the room of the dropped entries is offered back
    // now.
    numbers->shrink_to_fit();
    // Made at the first row, on the thread that takes the rows.
    auto reader = std::make_shared<std::optional<StoredRowReader>>();
    auto next = std::make_shared<std::size_t>(0);
    PrintRowSource source;
    source.count = numbers->size();
    source.next = [db, numbers, reader, next] {
        if (!*reader) reader->emplace(db);
        // Each entry is used once, which is why its number can be moved out below. A call beyond
        // the count throws from at().
        ExportedNumber& entry = numbers->at((*next)++);
        InventoryRow row = (*reader)->row(entry.stored_id);
        // The stored cell may hold several numbers; this line of the book carries only the entry's
        // own.
        row[BROJ] = std::move(entry.number);
        return print_row(std::move(row));
    };
    return source;
}

std::vector<PrintRow> selected_pdf_rows(const std::filesystem::path& db, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last)
{
    PrintRowSource source = selected_pdf_source(db, first, last);
    std::vector<PrintRow> rows;
    rows.reserve(source.count);
    for (std::size_t i = 0; i < source.count; ++i) rows.push_back(source.next());
    return rows;
}

bool has_selected_pdf_rows(const std::filesystem::path& db, const std::optional<std::string>& first,
                           const std::optional<std::string>& last)
{
    const auto [from, to] = validate_inventory_range(first, last);
    const PrintedRange range(from, to);
    return any_stored_number(db, [&](std::string_view cell) {
        // A cell holds one number or several; the book prints each one on a row of its own.
        const std::vector<std::string> numbers = split_inventory_numbers(cell);
        // One number inside is enough: a cell with 5 and 12 counts for the range 10 to 20.
        return std::any_of(numbers.begin(), numbers.end(),
                           [&](const std::string& number) { return range.printed(number); });
    });
}

}  // namespace ledvora
