#pragma once
// The rows a book prints: those with an inventory number inside the range of numbers chosen.
#include "inventory/inventory_number_key.hpp"
#include "print/print_row.hpp"
#include "print/print_row_source.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// Whether one single inventory number is printed for the validated bounds: not blank, and
// within them. The book's selection, its search for a printable row and the check before a
// book all use it, so that they cannot disagree.
class PrintedRange {
public:
    PrintedRange(const std::optional<std::string>& first, const std::optional<std::string>& last);
    bool printed(std::string_view number) const;

private:
    std::optional<InventoryNumberKey> low_;
    std::optional<InventoryNumberKey> high_;
};

// Keeps the rows whose inventory number is not blank and whose key lies within the bounds
// (both inclusive; an absent bound leaves that end open), in order. The bounds are taken as
// validated: stripped, and the first not above the last.
std::vector<PrintRow> select_print_rows(std::vector<PrintRow> rows, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last);

// The rows of `db` printed for the range first..last, in order, each read from the database
// when it is taken: only the numbers are held. The range is validated before anything is read,
// and fails as validate_inventory_range does.
PrintRowSource selected_pdf_source(const std::filesystem::path& db, const std::optional<std::string>& first,
                                   const std::optional<std::string>& last);
// The same rows, all of them at once.
std::vector<PrintRow> selected_pdf_rows(const std::filesystem::path& db, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last);

// True when selected_pdf_rows(db, first, last) would give at least one row: the range is
// validated the same way, then the stored cells are searched only until the first printable
// number, without expanding or ordering the rows.
bool has_selected_pdf_rows(const std::filesystem::path& db, const std::optional<std::string>& first,
                           const std::optional<std::string>& last);

}  // namespace ledvora
