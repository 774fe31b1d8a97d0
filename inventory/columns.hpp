#pragma once
// The thirteen columns of an inventory row in one table: the key code uses, the label every
// window, workbook and working database shows, and the column's width in the workbook and in
// the desktop's table. COLUMNS, LABELS and the widths are read from it, so a column is added in
// one place, and the checks below refuse a table that disagrees with the positions.
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace ledvora {

// Column positions, for code that reads one cell.
enum Column : std::size_t {
    BROJ,
    DATUM,
    AUTOR,
    NASLOV,
    MESTO,
    IZDAVAC,
    GODINA,
    POVEZ,
    DIMENZIJE,
    NABAVKA,
    CENA,
    SIGNATURA,
    NAPOMENA,
};

struct ColumnEntry {
    Column column;           // its position, which must be its place in the table
    std::string_view key;    // a Serbian word in Latin script
    std::string_view label;  // the Cyrillic heading
    double workbook_width;   // in the width of one digit of the workbook's default font
    int table_width;         // in pixels, in the desktop's table
};

inline constexpr ColumnEntry COLUMN_TABLE[] = {
    {BROJ, "broj", "Инвентарни број", 18, 110},
    {DATUM, "datum", "Датум", 15, 110},
    {AUTOR, "autor", "Аутор", 30, 180},
    {NASLOV, "naslov", "Наслов", 55, 300},
    {MESTO, "mesto", "Место", 22, 110},
    {IZDAVAC, "izdavac", "Издавач", 35, 180},
    {GODINA, "godina", "Година", 12, 110},
    {POVEZ, "povez", "Врста повеза", 18, 110},
    {DIMENZIJE, "dimenzije", "Димензије", 16, 110},
    {NABAVKA, "nabavka", "Начин набавке", 18, 110},
    {CENA, "cena", "Цена", 18, 110},
    {SIGNATURA, "signatura", "Сигнатура", 20, 110},
    {NAPOMENA, "napomena", "Напомена", 32, 110},
};

inline constexpr std::size_t COLUMN_COUNT = std::size(COLUMN_TABLE);

static_assert(COLUMN_COUNT == NAPOMENA + 1, "COLUMN_TABLE needs one line for every Column");
static_assert(
    [] {
        for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
            const ColumnEntry& entry = COLUMN_TABLE[i];
            // A line that leaves a field out gets zero or empty there, which compiles.
            if (entry.column != i || entry.key.empty() || entry.label.empty()) return false;
            if (entry.workbook_width <= 0 || entry.table_width <= 0) return false;
        }
        return true;
    }(),
    "each line of COLUMN_TABLE stands at its Column's position and has every field");

// One field of every column, in column order.
template <typename Field>
constexpr std::array<Field, COLUMN_COUNT> column_fields(Field ColumnEntry::*field)
{
    std::array<Field, COLUMN_COUNT> values{};
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) values[i] = COLUMN_TABLE[i].*field;
    return values;
}

inline constexpr std::array<std::string_view, COLUMN_COUNT> COLUMNS = column_fields(&ColumnEntry::key);
inline constexpr std::array<std::string_view, COLUMN_COUNT> LABELS = column_fields(&ColumnEntry::label);

}  // namespace ledvora
