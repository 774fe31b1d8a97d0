#pragma once
// The workbook's table of shared strings, held compactly: one buffer of text and the end of
// each item in it, so that many short items cost little more than their text.
#include "exchange/zip_archive.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// What the table may hold: far beyond what a spreadsheet program writes for one sheet, and
// well within the memory an import may use.
inline constexpr std::size_t MAX_SHARED_STRING_BYTES = std::size_t{256} << 20;
inline constexpr std::size_t MAX_SHARED_STRINGS = std::size_t{1} << 25;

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
// the limits above, fails with a Serbian sentence naming the workbook.
SharedStrings read_shared_strings(const ZipArchive& archive, const std::string& part);

}  // namespace ledvora
