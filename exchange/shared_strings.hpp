#pragma once
// The workbook's table of shared strings, held compactly: one buffer of text and the end of
// each item in it, so that many short items cost little more than their text.
#include "exchange/sheet_limits.hpp"
#include "exchange/workbook_layout.hpp"
#include "exchange/zip_archive.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// What the table may hold. Only the workbook's own columns of one sheet are read, and their
// cells can refer to no more distinct texts than they are many; a longer table (tens of
// millions of empty items, say) is refused once it passes that count, after a few seconds of
// parsing at most. Its text is held to far beyond what a spreadsheet program writes for one
// sheet, and well within the memory an import may use.
inline constexpr std::size_t MAX_SHARED_STRINGS = WORKBOOK_COLUMNS * static_cast<std::size_t>(SHEET_ROWS);
inline constexpr std::size_t MAX_SHARED_STRING_BYTES = std::size_t{256} << 20;

struct SharedStringLimits {
    std::size_t items = MAX_SHARED_STRINGS;
    std::size_t text_bytes = MAX_SHARED_STRING_BYTES;
};

class SharedStrings {
public:
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t index) const;
    std::size_t text_bytes() const { return text_.size(); }
    void push_back(std::string_view item);

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

// Every string item in order: plain text, or the rich-text runs joined; phonetic runs are
// left out and _xHHHH_ escapes decoded. An item longer than a cell can hold, or a table past
// the limits, fails with a Serbian sentence naming the workbook; so does a table whose own
// count of items (uniqueCount) is past them, before any item is read.
SharedStrings read_shared_strings(const ZipArchive& archive, const std::string& part,
                                  const SharedStringLimits& limits = {});

}  // namespace ledvora
