/*
 * Looks up and changes a record's fields by walking the list of tags from the front, which keeps
 * their order of first appearance. Both append and set search before adding, so neither gives a
 * tag a second entry.
 */
#include "isis/field_map.hpp"

namespace ledvora {

const Occurrences& FieldMap::get(std::string_view tag) const
{
    // Static, because the returned reference must outlive the call.
    static const Occurrences none;
    for (const auto& [name, occurrences] : tags) {
        if (name == tag) return occurrences;
    }
    return none;
}

void FieldMap::append(std::string_view tag, std::string occurrence)
{
    for (auto& [name, occurrences] : tags) {
        if (name == tag) {
            occurrences.push_back(std::move(occurrence));
            return;
        }
    }
    tags.emplace_back(std::string(tag), Occurrences{std::move(occurrence)});
}

void FieldMap::set(std::string_view tag, Occurrences occurrences)
{
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        if (it->first == tag) {
            // A tag is present only with at least one occurrence.
            if (occurrences.empty()) {
                // Erasing invalidates `it`, so the loop must not go on. A tag removed and set
                // again moves to the end.
                tags.erase(it);
            } else {
                it->second = std::move(occurrences);
            }
            return;
        }
    }
    if (!occurrences.empty()) tags.emplace_back(std::string(tag), std::move(occurrences));
}

bool FieldMap::contains(std::string_view tag) const
{
    for (const auto& entry : tags) {
        if (entry.first == tag) return true;
    }
    return false;
}

}  // namespace ledvora
