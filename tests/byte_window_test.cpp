/*
 * Checks a window that serves byte ranges of a larger source through a read callback, comparing
 * both the bytes it returns and the reads it asks for. The window holds the last piece it read, so
 * the reads expected for a request depend on the requests before it. Each case therefore starts
 * with a new source and window, and the log of reads is emptied before each request.
 */
#include "base/byte_window.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace ledvora {
namespace {

// A source of 1000 bytes whose byte i is i mod 251, reading in pieces of 100, that records
// each read it is asked for.
struct CountedSource {
    std::string bytes;
    std::vector<std::pair<std::uint64_t, std::size_t>> reads;

    CountedSource()
    {
        // No distance of whole pieces below 1000 is a multiple of 251, so bytes one or more pieces
        // apart differ: byte 100 is 100, byte 200 is 200, byte 300 is 49.
        for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i % 251));
    }
    // The callback keeps a pointer to this source, which must outlive the window and stay where it
    // is.
    ByteWindow window()
    {
        return ByteWindow(
            [this](std::uint64_t offset, char* buffer, std::size_t count) {
                ASSERT_LE(offset + count, bytes.size());
                reads.emplace_back(offset, count);
                bytes.copy(buffer, count, static_cast<std::size_t>(offset));
            },
            bytes.size(), 100);
    }
};

TEST(ByteWindow, ReadsThePiecesItNeedsAndNothingBeyondTheSource)
{
    struct Request {
        std::uint64_t offset;
        std::size_t count;
        std::vector<std::pair<std::uint64_t, std::size_t>> reads;  // of the source, for this request
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
    };
    // A read starts at the requested offset, not at a multiple of 100: for 10 bytes at 95 it takes
    // 95 to 195, which then serves 100 to 105. A request larger than a piece is read whole, so 250
    // bytes at 10 leave 10 to 260 held.
    const Case cases[] = {
        {"in order within one piece", {{0, 10, {{0, 100}}}, {10, 20, {}}, {30, 70, {}}}},
        {"across a piece's end", {{0, 10, {{0, 100}}}, {95, 10, {{95, 100}}}, {100, 5, {}}}},
        {"back before the piece", {{500, 10, {{500, 100}}}, {499, 1, {{499, 100}}}, {550, 49, {}}}},
        {"more than a piece", {{10, 250, {{10, 250}}}, {200, 60, {}}, {255, 10, {{255, 100}}}}},
        {"the source's end shortens the piece", {{950, 18, {{950, 50}}}, {990, 10, {}}}},
        {"the last byte and no byte at the end", {{999, 1, {{999, 1}}}, {1000, 0, {}}}},
        {"nothing, before any piece", {{0, 0, {}}, {1, 0, {{1, 100}}}}},
    };
    for (const Case& c : cases) {
        CountedSource source;
        ByteWindow window = source.window();
        EXPECT_EQ(window.size(), 1000u);
        for (const Request& request : c.requests) {
            source.reads.clear();
            const std::string_view got = window.bytes(request.offset, request.count);
            EXPECT_EQ(got, std::string_view(source.bytes).substr(request.offset, request.count))
                << c.name << " at " << request.offset;
            EXPECT_EQ(source.reads, request.reads) << c.name << " at " << request.offset;
        }
    }
}

TEST(ByteWindow, BytesBeyondTheSourceAreRefusedUnread)
{
    // With 64-bit sizes the last two sums wrap to 1, so comparing offset + count with the size
    // would let them through. Offset 1001 is refused even for no bytes, though 1000 is accepted.
    const std::pair<std::uint64_t, std::size_t> beyond[] = {
        {1000, 1}, {999, 2}, {1001, 0}, {0, 1001}, {UINT64_MAX, 2}, {2, SIZE_MAX},
    };
    for (const auto& [offset, count] : beyond) {
        CountedSource source;
        ByteWindow window = source.window();
        EXPECT_THROW(window.bytes(offset, count), std::out_of_range) << offset << " " << count;
        EXPECT_TRUE(source.reads.empty()) << offset << " " << count;
    }
}

TEST(ByteWindow, AFailedReadLeavesNoStaleBytes)
{
    CountedSource source;
    bool failing = false;
    ByteWindow window(
        [&](std::uint64_t offset, char* buffer, std::size_t count) {
            if (failing) throw std::runtime_error("read failed");
            source.bytes.copy(buffer, count, static_cast<std::size_t>(offset));
        },
        source.bytes.size(), 100);
    EXPECT_EQ(window.bytes(0, 10), source.bytes.substr(0, 10));
    failing = true;
    EXPECT_THROW(window.bytes(300, 10), std::runtime_error);
    EXPECT_THROW(window.bytes(300, 10), std::runtime_error);
    // These bytes were held before the failure; the failed read at 300 dropped them, so they must
    // be read again.
    EXPECT_THROW(window.bytes(0, 10), std::runtime_error);
    failing = false;
    EXPECT_EQ(window.bytes(305, 10), source.bytes.substr(305, 10));
}

TEST(ByteWindow, OverBytesInMemory)
{
    ByteWindow window = ByteWindow::over("abcdefghij", 4);
    EXPECT_EQ(window.size(), 10u);
    EXPECT_EQ(window.bytes(8, 2), "ij");
    EXPECT_EQ(window.bytes(0, 10), "abcdefghij");
    EXPECT_EQ(window.bytes(3, 1), "d");
    EXPECT_THROW(window.bytes(9, 2), std::out_of_range);
}

}  // namespace
}  // namespace ledvora
