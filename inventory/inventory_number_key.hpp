#pragma once
// Sort keys of inventory numbers and of table cells, as byte strings: comparing two keys byte
// by byte (as unsigned bytes, a key that is a prefix of another first) gives their order.
//
// Layout of a key, for a text with something left after stripping white space from both ends:
// its chunks in order, each
// - a digit chunk (a maximal run of Unicode decimal digits): the byte 0x01, the number of
//   digits without leading zeros (one byte below 0xFF, else 0xFF and eight bytes, most
//   significant first), then those digit values two to a byte, the last byte padded with 0;
// - a text chunk (a maximal run of other characters, fully case-folded): each character, or
//   its weight, in UTF-8, with U+0000..U+0002 written as 0x02 followed by the value plus one,
//   so that every byte of a text chunk is at least 0x02.
// A text with nothing left after stripping gives the single byte 0xFF, which UTF-8 never
// holds: empty numbers sort after all others and equal each other.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

// The one natural order of inventory numbers: digit runs by value, other runs by code point
// after full case folding, a digit chunk before a text chunk, a shorter chunk list that is a
// prefix of a longer one first, empty numbers last. An absent value counts as "".
struct InventoryNumberKey {
    std::string bytes;
    friend std::strong_ordering operator<=>(const InventoryNumberKey&, const InventoryNumberKey&) = default;
    friend bool operator==(const InventoryNumberKey&, const InventoryNumberKey&) = default;
};
InventoryNumberKey inventory_number_key(std::string_view value);

// The display collation of a table cell (display_sort_order sorts by it; tests compare keys): the same order, except
// that the letters of the Serbian Cyrillic alphabet (CYR) weigh U+0430 plus their place in it.
struct DisplayKey {
    std::string bytes;
    friend std::strong_ordering operator<=>(const DisplayKey&, const DisplayKey&) = default;
    friend bool operator==(const DisplayKey&, const DisplayKey&) = default;
};
DisplayKey display_key(std::string_view value);

enum class Collation { code_points, serbian_alphabet };

// The keys of many values at once, one after another in one buffer: key i is
// bytes[offsets[i], offsets[i + 1]), as inventory_number_key (code_points) or display_key
// (serbian_alphabet) gives it.
struct SortKeys {
    std::string bytes;
    std::vector<std::size_t> offsets;
};
SortKeys sort_keys(const std::vector<std::string_view>& values, Collation collation);

// A key's place in a sort of many: its first eight bytes as one integer, most significant first
// and padded with zeros, and its length, decide nearly every comparison without the key itself.
inline constexpr std::size_t KEY_HEAD_BYTES = 8;
struct KeyHead {
    std::uint64_t head = 0;
    std::uint32_t length = 0;  // at most 9, meaning longer than the head
    std::uint32_t index = 0;   // the value's place among those sorted
};
KeyHead key_head(std::string_view key, std::uint32_t index);

// The order of two keys by their heads: negative, zero or positive. `key_of(index)` gives a
// whole key; it is asked only when both keys are longer than their equal heads.
template <typename KeyOf>
int compare_key_heads(const KeyHead& a, const KeyHead& b, const KeyOf& key_of)
{
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    // With equal heads, a key that ends within its head is a prefix of the other one.
    if (a.length <= KEY_HEAD_BYTES || b.length <= KEY_HEAD_BYTES) {
        return a.length == b.length ? 0 : (a.length < b.length ? -1 : 1);
    }
    return key_of(a.index).substr(KEY_HEAD_BYTES).compare(key_of(b.index).substr(KEY_HEAD_BYTES));
}

}  // namespace ledvora
