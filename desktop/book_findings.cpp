/*
 * Narrows a check's findings to a book's range and words that range for the messages around it.
 * With both bounds absent the list passes through unchanged.
 */
#include "desktop/book_findings.hpp"

#include "print/row_selection.hpp"

#include <algorithm>

namespace ledvora {

std::vector<Finding> findings_in_range(const std::vector<Finding>& findings, const std::optional<std::string>& first,
                                       const std::optional<std::string>& last)
{
    // Without bounds every finding counts, those of copies without a number too.
    if (!first && !last) return findings;
    // At least one bound is present from here on; the other may still be absent and is handed over
    // as such.
    const PrintedRange range(first, last);
    std::vector<Finding> within;
    std::copy_if(findings.begin(), findings.end(), std::back_inserter(within),
                 [&](const Finding& finding) { return range.printed(finding.number); });
    return within;
}

std::string range_scope(const std::optional<std::string>& first, const std::optional<std::string>& last)
{
    if (!first && !last) return "целе књиге";
    return "распона од " + first.value_or("почетка") + " до " + last.value_or("краја");
}

}  // namespace ledvora
