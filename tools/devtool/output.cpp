/*
 * Formats results for standard output: texts and rows as one JSON array a line, through the same
 * function, and counts as a bare number or null.
 */
#include "output.hpp"

#include <nlohmann/json.hpp>

#include <iostream>

namespace ledvora::devtool {

void print_texts(const std::vector<std::string>& texts)
{
    const nlohmann::json array = texts;
    // Invalid UTF-8 becomes U+FFFD instead of throwing, and a line break inside a text is escaped,
    // so the array stays on one line.
    std::cout << array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void print_row(const InventoryRow& row)
{
    print_texts(std::vector<std::string>(row.begin(), row.end()));
}

void print_count(std::optional<std::int64_t> count)
{
    if (count) {
        std::cout << *count << '\n';
    } else {
        std::cout << "null\n";
    }
}

}  // namespace ledvora::devtool
