// The workbook's rows read on a thread of their own: handed over whole and in order, a reading
// failure after the rows before it, and a storing failure ending the reading.
#include "base/failure.hpp"
#include "exchange/rows_ahead.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace ledvora {
namespace {

InventoryRow numbered(int i)
{
    InventoryRow row;
    row[0] = std::to_string(i);
    row[12] = std::string(40, 'x') + std::to_string(i);  // past the in-place buffer
    return row;
}

TEST(RowsAhead, EveryRowArrivesInOrderWithTheReadingsResult)
{
    constexpr int total = 5000;
    std::vector<InventoryRow> seen;
    const std::string result = read_rows_ahead(
        [](const RowSink& sink) {
            for (int i = 0; i < total; ++i) sink(numbered(i));
            return std::string("42");
        },
        [&](InventoryRow&& row) { seen.push_back(std::move(row)); });
    EXPECT_EQ(result, "42");
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) EXPECT_EQ(seen[i], numbered(i)) << i;
}

TEST(RowsAhead, AReadingFailureComesAfterTheRowsReadBeforeIt)
{
    for (const int before : {0, 1, 1000}) {
        std::vector<std::string> seen;
        try {
            read_rows_ahead(
                [before](const RowSink& sink) -> std::string {
                    for (int i = 0; i < before; ++i) sink(numbered(i));
                    throw Failure("оштећен ред");
                },
                [&](InventoryRow&& row) { seen.push_back(row[0]); });
            ADD_FAILURE() << "no failure after " << before << " rows";
        } catch (const Failure& failure) {
            EXPECT_STREQ(failure.what(), "оштећен ред");
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(before));
        if (before > 0) {
            EXPECT_EQ(seen.back(), std::to_string(before - 1));
        }
    }
}

TEST(RowsAhead, AStoringFailureEndsTheReading)
{
    constexpr int total = 2'000'000;
    std::atomic<int> read{0};
    int stored = 0;
    EXPECT_THROW(read_rows_ahead(
                     [&](const RowSink& sink) {
                         for (int i = 0; i < total; ++i) {
                             sink(numbered(i));
                             ++read;
                         }
                         return std::string();
                     },
                     [&](InventoryRow&&) {
                         if (++stored == 10) throw Failure("диск је пун");
                     }),
                 Failure);
    EXPECT_EQ(stored, 10);
    // The reading stopped far short of its end instead of running on after the failure.
    EXPECT_LT(read.load(), total / 10);
}

}  // namespace
}  // namespace ledvora
