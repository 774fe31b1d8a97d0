#pragma once
// The source record behind an inventory row, as the working database keeps it: what the window
// shows so that a librarian can trace a row back to the catalogue.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ledvora {

struct StoredField {
    std::string tag;
    std::int64_t occurrence = 0;
    std::string decoded;  // subfield delimiters and codes included
};

struct StoredRecord {
    std::int64_t id = 0;              // the record's sequence number in an ISO file, its MFN, or a workbook row
    std::string source_format;        // "ISO", "MST" or "Excel"; empty when the database does not say
    std::vector<StoredField> fields;  // by tag (numeric tags by their number), then occurrence
};

// Fails with a Serbian sentence naming the database when it cannot be read or holds no record
// with that id.
StoredRecord stored_record(const std::filesystem::path& db, std::int64_t record_id);

// One part of a field's decoded text: the text before its first subfield (code empty), or one
// subfield with its one-character code and its value.
struct FieldPart {
    std::string code;
    std::string value;
    friend bool operator==(const FieldPart&, const FieldPart&) = default;
};
std::vector<FieldPart> field_parts(std::string_view decoded);

}  // namespace ledvora
