#pragma once
// Lines copied for a spreadsheet: tab-separated text, the column labels as the first line,
// which Excel and LibreOffice paste as cells. The table and the record window hand it to the
// clipboard.
#include <span>
#include <string>
#include <string_view>

namespace ledvora {

// One cell as tab-separated text carries it: as it is, unless it holds a tab or a line break or
// begins with a quotation mark, which a spreadsheet reads as the start of a quoted cell; then
// in quotation marks, each one inside doubled.
inline std::string copied_cell(std::string_view text)
{
    if (text.find_first_of("\t\r\n") == std::string_view::npos && !text.starts_with('"')) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Appends the cells as one line: separated by tabs, ended by a line break.
template <typename Cell>
void append_copied_line(std::string& out, std::span<const Cell> cells)
{
    bool first = true;
    for (const Cell& cell : cells) {
        if (!first) out += '\t';
        first = false;
        out += copied_cell(cell);
    }
    out += '\n';
}

}  // namespace ledvora
