#include "desktop/book_findings.hpp"

#include "base/unicode.hpp"
#include "inventory/inventory_number_key.hpp"

#include <algorithm>

namespace ledvora {

std::vector<Finding> findings_in_range(const std::vector<Finding>& findings, const std::optional<std::string>& first,
                                       const std::optional<std::string>& last)
{
    if (!first && !last) return findings;
    const std::optional<InventoryNumberKey> low = first ? std::optional(inventory_number_key(*first)) : std::nullopt;
    const std::optional<InventoryNumberKey> high = last ? std::optional(inventory_number_key(*last)) : std::nullopt;
    std::vector<Finding> within;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(within), [&](const Finding& finding) {
        if (strip_white_space(finding.number).empty()) return false;
        const InventoryNumberKey key = inventory_number_key(finding.number);
        return !(low && key < *low) && !(high && *high < key);
    });
    return within;
}

std::string range_scope(const std::optional<std::string>& first, const std::optional<std::string>& last)
{
    if (!first && !last) return "целе књиге";
    return "распона од " + first.value_or("почетка") + " до " + last.value_or("краја");
}

}  // namespace ledvora
