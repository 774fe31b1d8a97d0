#include "print/row_selection.hpp"

#include "inventory/inventory_number_key.hpp"
#include "inventory/inventory_numbers.hpp"
#include "base/unicode.hpp"

#include <algorithm>

namespace ledvora {

std::vector<PrintRow> select_print_rows(std::vector<PrintRow> rows, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last)
{
    std::optional<InventoryNumberKey> low;
    std::optional<InventoryNumberKey> high;
    if (first) low = inventory_number_key(*first);
    if (last) high = inventory_number_key(*last);
    const auto outside = [&](const PrintRow& row) {
        const std::string& number = row[PRINT_BROJ];
        if (strip_white_space(number).empty()) return true;
        if (!low && !high) return false;
        const InventoryNumberKey key = inventory_number_key(number);
        return (low && key < *low) || (high && *high < key);
    };
    rows.erase(std::remove_if(rows.begin(), rows.end(), outside), rows.end());
    return rows;
}

std::vector<PrintRow> selected_pdf_rows(const std::filesystem::path& db, const std::optional<std::string>& first,
                                        const std::optional<std::string>& last)
{
    const auto [from, to] = validate_inventory_range(first, last);
    return select_print_rows(pdf_rows(db), from, to);
}

}  // namespace ledvora
