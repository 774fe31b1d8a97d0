#pragma once
// Helpers for the PDF book's tests: a small working database written directly, and the poppler
// tools that read a book back.
#include "db/schema.hpp"
#include "db/sqlite.hpp"
#include "db/working_database.hpp"
#include "inventory/inventory_row.hpp"
#include "test_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora::test {

// The sentences of the print checks, written out here rather than taken from the code, so that
// a changed text fails the tests.
namespace print_messages {
inline constexpr std::string_view PLACE = "Неисправно место исписа броја странице.";
inline constexpr std::string_view START_PAGE = "Почетни број странице мора бити позитиван цео број.";
inline constexpr std::string_view EMPTY_BOUND = "Унесите инвентарни број за сваку укључену границу распона.";
inline constexpr std::string_view FIRST_ABOVE_LAST = "Почетни инвентарни број не може бити већи од крајњег.";
}  // namespace print_messages

// A row with an inventory number and a title; the other values empty.
inline InventoryRow numbered_row(std::string number, std::string title = "Наслов")
{
    InventoryRow row{};
    row[BROJ] = std::move(number);
    row[NASLOV] = std::move(title);
    return row;
}

// A working database holding `rows` in this insertion order, one record each. With an Excel
// source, `stored_count` is the stored record count.
inline void write_working_database(const std::filesystem::path& path, const std::vector<InventoryRow>& rows,
                                   std::string_view source_format = "ISO", std::string_view stored_count = "")
{
    if (source_format == EXCEL_SOURCE_FORMAT) {
        store_workbook_rows(path, [&](const auto& store) {
            for (const InventoryRow& row : rows) store(row);
            return std::string(stored_count);
        });
        return;
    }
    Connection connection(path, Connection::Mode::ReadWriteCreate);
    Transaction transaction(connection);
    replace_schema(connection);
    set_metadata(connection, "source_format", source_format);
    ImportStatements statements(connection);
    std::int64_t id = 0;
    for (const InventoryRow& row : rows) {
        statements.insert_record(++id, "");
        statements.insert_inventory(id, row);
    }
    transaction.commit();
}

// The poppler tool's path, when it is installed.
inline std::optional<std::filesystem::path> poppler_tool(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (std::filesystem::exists(candidate)) return candidate;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

#define LEDVORA_REQUIRE_POPPLER(var, name)                                    \
    const auto var##_opt = ::ledvora::test::poppler_tool(name);               \
    if (!var##_opt) GTEST_SKIP() << name " (poppler-utils) is not installed"; \
    const std::filesystem::path var = *var##_opt

}  // namespace ledvora::test
