#pragma once
// One cell as the sheet holds it, before it becomes a text.
#include <cstdint>
#include <string>

namespace ledvora {

struct SheetCell {
    enum class Kind {
        Empty,    // no value
        Text,     // a shared or inline string, escapes decoded
        Number,   // the number as written in the file
        Boolean,  // "1" or "0" as written
        Error,    // the error text, such as #N/A
        IsoDate,  // an ISO 8601 date, date-time or time
        Formula,  // the formula text, beginning with "="
        Other,    // a cell type the reader does not know: its value as written
    };
    Kind kind = Kind::Empty;
    std::string value;
    std::uint32_t style = 0;
};

}  // namespace ledvora
