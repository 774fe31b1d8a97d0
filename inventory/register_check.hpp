#pragma once
// The check of the register before it is printed ("Провера"): what in the rows of the book
// would print wrongly, or not at all, or would not hold as a register of numbers never
// repeated.
#include "inventory/inventory_row.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// In the order findings of one row are given.
enum class FindingKind : std::uint8_t {
    no_inventory_number,
    repeated_number,
    number_spelled_differently,
    numbering_gap,
    unrecognised_date,
    no_date,
    no_title,
    unknown_code,
};

// The name of each kind, as the program shows and writes it, in the order of FindingKind.
inline constexpr std::array<std::string_view, 8> FINDING_KIND_NAMES = {
    "Без инвентарног броја",
    "Поновљени инвентарни број",
    "Исти број записан различито",
    "Празнина у нумерацији",
    "Непрепознат датум",
    "Без датума",
    "Без наслова",
    "Непознат код",
};

constexpr std::string_view finding_kind_name(FindingKind kind)
{
    return FINDING_KIND_NAMES[static_cast<std::size_t>(kind)];
}

struct Finding {
    FindingKind kind = FindingKind::no_inventory_number;
    std::size_t row = 0;         // the row's position among the rows checked
    std::string number;          // the row's inventory number, as written
    std::int64_t record_id = 0;  // the record the row came from
    std::string title;           // the row's title (naslov)
    std::string detail;          // one short phrase; empty where the kind says it all
};

// The findings over rows of one inventory number each in the book's order (export_rows), with
// the record id of each row beside it: in the order of the rows, a row's findings in the order
// of their kinds. Per kind:
// - no_inventory_number: the number empty or white space only; detail "не штампа се у књизи".
// - repeated_number: rows whose numbers have the same inventory number key and the same text;
//   detail the size of that group, "2 пута", "21 пут".
// - number_spelled_differently: rows whose numbers share a key but not all one text; detail
//   their spellings in the order first met, quoted, "„7“, „07“" (at most ten listed, each cut
//   to 40 characters, then "и још N").
// - numbering_gap: in a series of numbers that are a prefix without digits (case-folded) and
//   one run of ASCII digits, for consecutive values a < b with b - a > 1, at the first row of
//   value a; detail "од A8 до A11", or "A8" when one value is missing (the prefix as that row
//   writes it, values without leading zeros). Values are digit strings of any length.
// - unrecognised_date: a date the book prints as typed; detail "штампа се као „…“".
// - no_date, no_title: empty or white space only; no detail.
// - unknown_code: a binding or acquisition value that is not empty and not a code of the book,
//   once per column and value at its first row; detail "Врста повеза „x“ у 3 реда".
// Fails (std::invalid_argument) when the two spans differ in size.
std::vector<Finding> register_check(std::span<const InventoryRow> rows, std::span<const std::int64_t> record_ids);

}  // namespace ledvora
