#pragma once
// A deterministic synthetic catalogue shaped like a real one of a public library: monographic
// records and some that are not, Cyrillic names and titles in the legacy code page, copies with
// inventory numbers (mostly rising integers, some with letters, leading zeros, or two numbers
// in one cell), dates of six or eight digits, binding and acquisition codes.
#include "isis/field_map.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ledvora::generator {

struct GeneratedRecord {
    // Fields in directory order: tag and the occurrence's bytes in the legacy code page.
    std::vector<std::pair<std::uint16_t, std::string>> fields;
};

// UTF-8 text to the legacy code page; characters it lacks become '?'.
struct LegacyEncoder {
    LegacyEncoder();
    std::string operator()(std::string_view utf8) const;
    std::unordered_map<char32_t, unsigned char> bytes;
};

// How long the texts of a record are. `Short` keeps titles of a few words and few notes, the
// generator's first shape, on which fixed seeds and the tests that use them rely. `Real` makes
// titles with subtitles, longer publishers' names and a note on most copies, as long as those
// of real catalogues (about 100 characters of description and 30 of note on average).
enum class TextLengths { Short, Real };

// The generator's position in its catalogue; the same seed always gives the same records.
struct CatalogueState {
    explicit CatalogueState(std::uint64_t seed, TextLengths text_lengths = TextLengths::Short)
        : random_state(seed), lengths(text_lengths)
    {
    }
    std::uint64_t random_state;
    TextLengths lengths;
    std::uint64_t inventory_counter = 0;
    std::int64_t index = 0;
    LegacyEncoder encode;
};

GeneratedRecord next_record(CatalogueState& state);

// The next record as a reader would give it: fields under their three-digit tags, the raw
// bytes their concatenation, the id as given.
SourceRecord next_source_record(CatalogueState& state, std::int64_t id);

}  // namespace ledvora::generator
