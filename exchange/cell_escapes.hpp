#pragma once
// Cell text as the workbook format stores it. Characters that XML cannot carry travel as
// _xHHHH_ (the UTF-16 code unit in hexadecimal); an underscore that would start such a
// sequence by accident is itself written as _x005F_, so every text reads back unchanged.
#include <cstddef>
#include <string>
#include <string_view>

namespace ledvora {

// The length in UTF-16 code units, the unit of the format's limit on one cell's text.
std::size_t utf16_length(std::string_view utf8);

// True when escape_for_writer would change the text.
bool needs_writer_escapes(std::string_view text);

// The text to hand to the workbook writer, which escapes C0 control characters itself but
// neither NUL (it takes C strings), nor U+FFFE/U+FFFF, nor a literal "_xHHHH_" already in the text.
std::string escape_for_writer(std::string_view text);

// Decodes every _xHHHH_ sequence as spreadsheet programs do; surrogate pairs are joined and a
// lone surrogate is left as it was written.
std::string decode_cell_escapes(std::string_view text);

}  // namespace ledvora
