#pragma once
// The print row: the nine texts of one line of the book's table, made from one exported
// inventory row.
#include "inventory/inventory_row.hpp"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ledvora {

inline constexpr std::size_t PRINT_COLUMN_COUNT = 9;

// Inventory number, date, description, binding, dimensions, acquisition, price, call number,
// note; the date and the two codes still as stored.
using PrintRow = std::array<std::string, PRINT_COLUMN_COUNT>;

enum PrintColumn : std::size_t {
    PRINT_BROJ,
    PRINT_DATUM,
    PRINT_OPIS,
    PRINT_POVEZ,
    PRINT_DIMENZIJE,
    PRINT_NABAVKA,
    PRINT_CENA,
    PRINT_SIGNATURA,
    PRINT_NAPOMENA,
};

// Author, title and edition (place, publisher, year joined by ", "), the non-empty ones
// joined by "; ". Nothing is trimmed: white space counts as content.
std::string book_description(const InventoryRow& row);

PrintRow print_row(InventoryRow row);

// One print row per row of export_rows(db), in that order, each made as it is read.
std::vector<PrintRow> pdf_rows(const std::filesystem::path& db);

}  // namespace ledvora
