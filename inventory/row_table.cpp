/*
 * Fills, reorders and compacts a table that holds, per column, one buffer of texts and one list of
 * codes into it. Each cell added goes through store, which returns the code of an equal text or
 * adds the text, and that code joins the column's list. Moving rows moves codes alone. A change to
 * the rows must reach every column, because size() reads only the first. Interning, once ended by
 * finish_interning, does not start again.
 */
#include "inventory/row_table.hpp"

#include <functional>
#include <limits>
#include <stdexcept>

namespace ledvora {

namespace {

// Codes and ends are 32 bits, and no code is all ones, so that no slot holding one looks empty.
constexpr std::uint32_t CODE_LIMIT = std::numeric_limits<std::uint32_t>::max();
// A slot of the interning holds a code and the low half of its text's hash, which places it and
// tells most other texts from it without reading the text.
constexpr std::uint64_t EMPTY_SLOT = std::numeric_limits<std::uint64_t>::max();

std::uint32_t text_hash(std::string_view text)
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

std::uint64_t slot(std::uint32_t hash, std::uint32_t code)
{
    // Widened before the shift, since shifting a 32-bit value by 32 places is undefined. Hash 3
    // with code 5 gives 0x300000005.
    return static_cast<std::uint64_t>(hash) << 32 | code;
}

std::uint32_t slot_hash(std::uint64_t slot)
{
    return static_cast<std::uint32_t>(slot >> 32);
}

std::uint32_t slot_code(std::uint64_t slot)
{
    return static_cast<std::uint32_t>(slot);
}

}  // namespace

std::uint32_t ColumnTexts::add(std::string_view text)
{
    // Subtracting from the limit cannot wrap, as this same check keeps bytes_ within 32 bits. The
    // highest code handed out is CODE_LIMIT - 2.
    if (ends_.size() >= CODE_LIMIT - 1 || text.size() > std::numeric_limits<std::uint32_t>::max() - bytes_.size()) {
        throw std::length_error("too much text for one column of the table");
    }
    bytes_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    return static_cast<std::uint32_t>(ends_.size() - 1);
}

void ColumnTexts::reserve(std::size_t texts, std::size_t bytes)
{
    ends_.reserve(texts);
    bytes_.reserve(bytes);
}

void ColumnTexts::shrink_to_fit()
{
    bytes_.shrink_to_fit();
    ends_.shrink_to_fit();
}

RowCells RowTable::cells(std::size_t row) const
{
    RowCells cells;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) cells[column] = cell(row, column);
    return cells;
}

InventoryRow RowTable::row(std::size_t row) const
{
    InventoryRow cells;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) cells[column] = std::string(cell(row, column));
    return cells;
}

void RowTable::reserve(std::size_t rows)
{
    for (std::vector<std::uint32_t>& codes : codes_) codes.reserve(rows);
}

std::uint32_t RowTable::store(std::size_t column, std::string_view text)
{
    ColumnTexts& texts = texts_[column];
    // Without interning, equal texts may stand under different codes, so unequal codes do not
    // prove unequal cells.
    if (!interning_) return texts.add(text);
    // The copies of a record follow each other and repeat its cells.
    const std::vector<std::uint32_t>& codes = codes_[column];
    if (!codes.empty() && texts[codes.back()] == text) return codes.back();

    std::vector<std::uint64_t>& slots = interned_[column];
    // Grown before the probe, so that an empty slot remains to end it. With 64 slots the 32nd text
    // still fits (32 * 2 = 64); with 32 stored, the next call to get here doubles the table to
    // 128. Sizes stay powers of two, which the mask relies on.
    if ((texts.size() + 1) * 2 > slots.size()) {
        std::vector<std::uint64_t> grown(slots.empty() ? 64 : slots.size() * 2, EMPTY_SLOT);
        const std::size_t mask = grown.size() - 1;
        for (const std::uint64_t taken : slots) {
            if (taken == EMPTY_SLOT) continue;
            std::size_t at = slot_hash(taken) & mask;
            while (grown[at] != EMPTY_SLOT) at = (at + 1) & mask;
            grown[at] = taken;
        }
        slots = std::move(grown);
    }
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t hash = text_hash(text);
    std::size_t at = hash & mask;
    while (slots[at] != EMPTY_SLOT) {
        if (slot_hash(slots[at]) == hash && texts[slot_code(slots[at])] == text) return slot_code(slots[at]);
        at = (at + 1) & mask;
    }
    // Added before the slot is taken: if add throws, no slot names a code without a text.
    const std::uint32_t code = texts.add(text);
    slots[at] = slot(hash, code);
    return code;
}

void RowTable::push_back(const RowCells& cells)
{
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        const std::uint32_t code = store(column, cells[column]);
        codes_[column].push_back(code);
    }
}

void RowTable::push_back(const InventoryRow& row)
{
    RowCells cells;
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) cells[column] = row[column];
    push_back(cells);
}

void RowTable::insert(std::size_t at, const InventoryRow& row)
{
    if (at > size()) throw std::out_of_range("row position outside the table");
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        const std::uint32_t code = store(column, row[column]);
        codes_[column].insert(codes_[column].begin() + static_cast<std::ptrdiff_t>(at), code);
    }
}

void RowTable::reorder(const std::vector<std::size_t>& order)
{
    // Only length and range are checked, not repeats. A position outside the rows throws in the
    // first column, before any column has changed.
    if (order.size() != size()) throw std::invalid_argument("the new order does not cover every row");
    for (std::vector<std::uint32_t>& codes : codes_) {
        std::vector<std::uint32_t> reordered(codes.size());
        // With order {2, 0, 1}, rows a, b, c become c, a, b.
        for (std::size_t k = 0; k < order.size(); ++k) reordered[k] = codes.at(order[k]);
        codes = std::move(reordered);
    }
}

void RowTable::finish_interning()
{
    interning_ = false;
    // Swapping with an empty vector frees the memory, which clear() would keep.
    for (std::vector<std::uint64_t>& slots : interned_) std::vector<std::uint64_t>().swap(slots);
    for (ColumnTexts& texts : texts_) texts.shrink_to_fit();
    for (std::vector<std::uint32_t>& codes : codes_) codes.shrink_to_fit();
}

// Build a search index after this call, not before: the texts change codes while their number
// stays the same, and that number is all indexes() compares.
void RowTable::number_texts_by_rows()
{
    finish_interning();
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
        const ColumnTexts& texts = texts_[column];
        std::vector<std::uint32_t> renumbered(texts.size(), CODE_LIMIT);
        ColumnTexts numbered;
        numbered.reserve(texts.size(), texts.bytes());
        for (std::uint32_t& code : codes_[column]) {
            // CODE_LIMIT marks a text not met yet. Codes 2, 0, 2 become 0, 1, 0: text 2 is met
            // first and takes code 0.
            if (renumbered[code] == CODE_LIMIT) renumbered[code] = numbered.add(texts[code]);
            code = renumbered[code];
        }
        numbered.shrink_to_fit();
        texts_[column] = std::move(numbered);
    }
}

RowTable row_table(const std::vector<InventoryRow>& rows)
{
    RowTable table;
    table.reserve(rows.size());
    for (const InventoryRow& row : rows) table.push_back(row);
    return table;
}

}  // namespace ledvora
