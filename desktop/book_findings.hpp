#pragma once
// Which findings of the register check concern a book printed for a range of inventory numbers,
// and how that range is named. Plain code, no widgets.
#include "inventory/register_check.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ledvora {

// The findings whose inventory number lies within first..last by its inventory number key
// (both inclusive, an absent bound leaving that end open), in their order. The copies without
// a number count only when both bounds are absent: they are missing from the whole book, not
// from a range of it. The bounds are taken as validated.
std::vector<Finding> findings_in_range(const std::vector<Finding>& findings, const std::optional<std::string>& first,
                                       const std::optional<std::string>& last);

// What the findings of a book's range are of, after "Провера ": "целе књиге" without bounds,
// else "распона од 10 до краја" ("почетка" and "краја" for an open end, as the book's summary
// says).
std::string range_scope(const std::optional<std::string>& first, const std::optional<std::string>& last);

}  // namespace ledvora
