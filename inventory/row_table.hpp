#pragma once
// Many inventory rows held compactly: column by column, each cell a code that names one of its
// column's texts, and those texts one after another in one buffer. A catalogue repeats its
// places, publishers, years and bindings over hundreds of thousands of rows, and the copies of
// one record repeat all of its cells, so while the table interns (as it is filled) each text of
// a column is stored once; whoever sorts or searches a column looks at its texts, not its cells.
#include "inventory/inventory_row.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// The texts of one column, each under its code (its position), in one buffer.
class ColumnTexts {
public:
    std::size_t size() const { return ends_.size(); }
    std::size_t bytes() const { return bytes_.size(); }
    std::string_view operator[](std::uint32_t code) const
    {
        const std::uint32_t begin = code == 0 ? 0 : ends_[code - 1];
        return std::string_view(bytes_).substr(begin, ends_[code] - begin);
    }
    // Stores `text` under the next code and returns that code.
    std::uint32_t add(std::string_view text);
    void reserve(std::size_t texts, std::size_t bytes);
    void shrink_to_fit();

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;  // where each text ends in bytes_
};

using RowCells = std::array<std::string_view, COLUMN_COUNT>;

class RowTable {
public:
    std::size_t size() const { return codes_[0].size(); }
    bool empty() const { return codes_[0].empty(); }
    std::uint32_t code(std::size_t row, std::size_t column) const { return codes_[column][row]; }
    // The codes of a column's cells, row by row.
    const std::vector<std::uint32_t>& codes(std::size_t column) const { return codes_[column]; }
    const ColumnTexts& texts(std::size_t column) const { return texts_[column]; }
    std::string_view cell(std::size_t row, std::size_t column) const { return texts_[column][codes_[column][row]]; }
    RowCells cells(std::size_t row) const;
    InventoryRow row(std::size_t row) const;

    void reserve(std::size_t rows);
    // Appends a row at the end; a cell equal to one stored before in its column shares its code
    // while the table interns.
    void push_back(const RowCells& cells);
    void push_back(const InventoryRow& row);
    // The same, in front of the row at `at`: the rows from there on move one place down.
    void insert(std::size_t at, const InventoryRow& row);
    // Puts the rows in a new order: row k becomes the one that was at order[k]; `order` is a
    // permutation of the rows.
    void reorder(const std::vector<std::size_t>& order);
    // Ends the interning and gives up what it needed and the room reserved beyond the texts;
    // rows added later store each of their cells anew.
    void finish_interning();
    // Ends the interning and numbers each column's texts anew in the order in which the rows
    // first name them, so that whoever reads the cells row by row (a sort, the find) reads
    // codes, ranks and texts nearly in order.
    void number_texts_by_rows();

private:
    std::uint32_t store(std::size_t column, std::string_view text);

    std::array<ColumnTexts, COLUMN_COUNT> texts_;
    std::array<std::vector<std::uint32_t>, COLUMN_COUNT> codes_;
    // Per column, an open-addressing table of the codes with their texts' hashes, kept at most
    // half full; all empty once the interning is finished.
    std::array<std::vector<std::uint64_t>, COLUMN_COUNT> interned_;
    bool interning_ = true;
};

RowTable row_table(const std::vector<InventoryRow>& rows);

}  // namespace ledvora
