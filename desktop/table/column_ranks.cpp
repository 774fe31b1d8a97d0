#include "desktop/table/column_ranks.hpp"

#include "base/unicode.hpp"
#include "inventory/inventory_numbers.hpp"
#include "inventory/pdf_date.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace ledvora {

namespace {

// The date as year, month and day in one number, when the book can read the text as a date.
std::optional<std::uint32_t> date_key(std::string_view text)
{
    const std::string formatted = format_pdf_date(text);
    // What the book cannot read it prints as the trimmed text; a date it prints as DD.MM.YYYY.
    if (formatted == strip_white_space(text)) return std::nullopt;
    const auto digits = [&](std::size_t at, std::size_t count) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + count; ++i)
            value = value * 10 + static_cast<std::uint32_t>(formatted[i] - '0');
        return value;
    };
    return digits(6, 4) * 10000 + digits(3, 2) * 100 + digits(0, 2);
}

std::vector<std::uint32_t> display_ranks(const ColumnTexts& texts)
{
    std::vector<std::string_view> cells;
    cells.reserve(texts.size());
    for (std::uint32_t code = 0; code < texts.size(); ++code) cells.push_back(texts[code]);
    return display_sort_ranks(cells);
}

std::vector<std::uint32_t> date_ranks(const ColumnTexts& texts)
{
    std::vector<std::optional<std::uint32_t>> keys(texts.size());
    std::vector<std::uint32_t> dates;
    std::vector<std::string_view> others;
    std::vector<std::uint32_t> other_codes;
    for (std::uint32_t code = 0; code < texts.size(); ++code) {
        keys[code] = date_key(texts[code]);
        if (keys[code]) {
            dates.push_back(*keys[code]);
        } else {
            others.push_back(texts[code]);
            other_codes.push_back(code);
        }
    }
    // The same date written in either form is one rank.
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::vector<std::uint32_t> ranks(texts.size());
    for (std::uint32_t code = 0; code < texts.size(); ++code) {
        if (keys[code]) {
            ranks[code] =
                static_cast<std::uint32_t>(std::lower_bound(dates.begin(), dates.end(), *keys[code]) - dates.begin());
        }
    }
    const std::vector<std::uint32_t> other_ranks = display_sort_ranks(others);
    const auto after_dates = static_cast<std::uint32_t>(dates.size());
    for (std::size_t i = 0; i < other_codes.size(); ++i) ranks[other_codes[i]] = after_dates + other_ranks[i];
    return ranks;
}

}  // namespace

std::vector<std::uint32_t> column_sort_ranks(std::size_t column, const ColumnTexts& texts)
{
    return column == DATUM ? date_ranks(texts) : display_ranks(texts);
}

}  // namespace ledvora
