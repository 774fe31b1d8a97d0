/*
 * Writes an inventory row as a JSON array, escaping each cell byte by byte, so multi-byte
 * characters pass through unchanged.
 */
#include "db/row_json.hpp"

namespace ledvora {

namespace {

void append_json_string(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Without the cast, a signed char would make bytes from 0x80 up negative, and they
            // would be escaped as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

}  // namespace

std::string json_array_text(const InventoryRow& row)
{
    std::string out = "[";
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += ", ";
        append_json_string(out, row[i]);
    }
    out += ']';
    return out;
}

}  // namespace ledvora
