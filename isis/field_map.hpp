#pragma once
// One record's fields: tags in the order of their first appearance, each with its
// occurrences (raw bytes, not decoded) in directory order.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledvora {

using Occurrences = std::vector<std::string>;

struct FieldMap {
    std::vector<std::pair<std::string, Occurrences>> tags;

    // The occurrences of `tag`; an absent tag gives an empty list and is not added.
    const Occurrences& get(std::string_view tag) const;
    void append(std::string_view tag, std::string occurrence);
    // Replaces the occurrences of a present tag, or adds the tag at the end; an empty list
    // removes the tag.
    void set(std::string_view tag, Occurrences occurrences);
    bool contains(std::string_view tag) const;

    friend bool operator==(const FieldMap&, const FieldMap&) = default;
};

// What a reader produces: the record id (ISO sequence number or MFN), the record's raw bytes
// and its field map.
struct SourceRecord {
    std::int64_t id = 0;
    std::string raw;
    FieldMap fields;
};

}  // namespace ledvora
