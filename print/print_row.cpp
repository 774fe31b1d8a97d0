/*
 * Turns inventory rows into lines of the printed table. Five fields are joined into one
 * description and eight others are moved over unchanged. The conversion runs on each row as the
 * export hands it on, so the full inventory rows need not be collected first.
 */
#include "print/print_row.hpp"

#include "db/working_database.hpp"

#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace ledvora {

namespace {

std::string join_non_empty(std::initializer_list<std::string_view> parts, std::string_view separator)
{
    // Sized once: a whole book's descriptions are held at the same time.
    std::size_t size = 0;
    for (const std::string_view part : parts) {
        // The size stays 0 until the first non-empty part, so a separator is counted only between
        // parts: "A", "" and "BC" with ", " give 1 + 0 + 4 = 5.
        if (!part.empty()) size += (size == 0 ? 0 : separator.size()) + part.size();
    }
    std::string joined;
    joined.reserve(size);
    for (const std::string_view part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

}  // namespace

std::string book_description(const InventoryRow& row)
{
    // When place, publisher and year are all empty, so is the edition, and the outer join drops it
    // without a trailing "; ".
    const std::string edition = join_non_empty({row[MESTO], row[IZDAVAC], row[GODINA]}, ", ");
    return join_non_empty({row[AUTOR], row[NASLOV], edition}, "; ");
}

PrintRow print_row(InventoryRow row)
{
    std::string description = book_description(row);
    // Filled by position, so the order here must stay that of PrintColumn.
    return PrintRow{
        std::move(row[BROJ]),  std::move(row[DATUM]),     std::move(description),
        std::move(row[POVEZ]), std::move(row[DIMENZIJE]), std::move(row[NABAVKA]),
        std::move(row[CENA]),  std::move(row[SIGNATURA]), std::move(row[NAPOMENA]),
    };
}

std::vector<PrintRow> pdf_rows(const std::filesystem::path& db)
{
    static_assert(std::is_same_v<PrintRow, NineTexts>);
    return export_rows_converted(db, [](InventoryRow&& row) { return print_row(std::move(row)); });
}

}  // namespace ledvora
