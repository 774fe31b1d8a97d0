#pragma once
// Reads the objects of a PDF file that cairo wrote: its cross-reference table, its trailer and
// each object's value with the references in it and where its stream's bytes lie. Only what a
// joiner of cairo's files needs: one classic cross-reference table, no object streams, no
// encryption. A file that is not so fails; nothing is ever read outside the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora::print {

// A reference "N G R" in a value: the object it names, the key of the value's dictionary under
// which it stands (also inside that key's array or dictionary; empty outside a dictionary) and
// its place in the value's text.
struct PdfReference {
    std::uint32_t number = 0;
    std::string key;
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct PdfValue {
    std::string text;  // as written, without comments
    std::vector<PdfReference> references;
    std::optional<std::int64_t> integer;        // the value, when it is one integer
    std::optional<std::int64_t> length;         // the stream's /Length, when given in the value
    std::optional<std::uint64_t> stream_start;  // where the stream's bytes start in the file
};

class PdfPartReader {
public:
    // Reads the cross-reference table and the trailer of `file`, a seekable file read from its
    // start.
    explicit PdfPartReader(std::FILE* file);

    const PdfValue& trailer() const { return trailer_; }
    std::uint32_t object_count() const { return static_cast<std::uint32_t>(offsets_.size()); }
    // The first bytes of the file, before its first object: the header.
    std::string header();
    // The value of object `number`, with its stream's length found when it is an object of its
    // own.
    PdfValue object(std::uint32_t number);
    // The page objects, in order, of the page tree that the catalog names (cairo's is flat).
    std::vector<std::uint32_t> pages();
    // Hands `count` bytes from `start` on to `take`, a piece at a time.
    template <typename Take>
    void read_bytes(std::uint64_t start, std::uint64_t count, Take&& take)
    {
        std::string piece;
        while (count > 0) {
            const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(count, 1 << 16));
            piece = read_at(start, length);
            if (piece.size() != length) fail();
            take(std::string_view(piece));
            start += length;
            count -= length;
        }
    }

    [[noreturn]] static void fail();

private:
    std::string read_at(std::uint64_t offset, std::size_t length);
    PdfValue value_at(std::uint64_t offset, bool object);

    std::FILE* file_;
    std::uint64_t size_ = 0;
    std::vector<std::uint64_t> offsets_;  // 0 for a free or absent object
    PdfValue trailer_;
};

// The one reference under `key` at a value's first level, or none.
std::optional<std::uint32_t> reference_under(const PdfValue& value, std::string_view key);

}  // namespace ledvora::print
