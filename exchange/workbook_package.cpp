/*
 * Finds the sheet to read in a workbook package by following relationships from the package root
 * to the workbook part, and from there to the active sheet, the shared strings and the styles.
 * Small event collectors gather the values while the XML is parsed, and the choice among them is
 * made once parsing has ended. Targets are turned into archive part names as they are collected,
 * so later steps can look them up directly. A missing workbook or sheet is a failure, while
 * missing strings or styles leave their field empty.
 */
#include "exchange/workbook_package.hpp"

#include "exchange/reader_failures.hpp"
#include "exchange/xml_stream.hpp"

#include <charconv>
#include <cstdint>

namespace ledvora {

namespace {

constexpr std::string_view RELATIONSHIPS_NAMESPACE = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view OFFICE_RELATIONSHIPS[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};

// Compares only the last path segment of the type URI, so the transitional and strict forms both
// match. The slash check demands a whole segment: "styles" matches ".../styles" but not
// ".../mystyles". The size test comes first because it keeps the index of that slash from wrapping
// below zero.
bool has_type(const Relationship& relationship, std::string_view kind)
{
    const std::string_view type = relationship.type;
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

// The first match in document order wins. The pointer goes into the given vector, so it is good
// only while that vector lives unchanged.
const Relationship* find_type(const std::vector<Relationship>& relationships, std::string_view kind)
{
    for (const Relationship& relationship : relationships) {
        if (has_type(relationship, kind)) return &relationship;
    }
    return nullptr;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a name without a slash gives a path that
// starts at "_rels/".
std::string relationships_part(std::string_view part)
{
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : part.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(name) + ".rels";
}

class RelationshipsEvents final : public XmlEvents {
public:
    // Keeps a view, so the text of the source part's name must outlive the parse.
    explicit RelationshipsEvents(std::string_view source) : source_(source) {}
    std::vector<Relationship> relationships;

    void start_element(const XmlName& name, const XmlAttributes& attributes) override
    {
        if (name.uri != RELATIONSHIPS_NAMESPACE || name.local != "Relationship") return;
        const char* id = attributes.get("Id");
        const char* type = attributes.get("Type");
        const char* target = attributes.get("Target");
        const char* mode = attributes.get("TargetMode");
        // An external target names something outside the archive and is passed over; a
        // relationship without a TargetMode counts as internal.
        if (!id || !type || !target || (mode && std::string_view(mode) == "External")) return;
        // A target that cannot be resolved is dropped here, so to the callers it looks like a
        // relationship that was never there.
        auto part = resolve_part_name(source_, target);
        if (part) relationships.push_back({id, type, std::move(*part)});
    }
    void end_element(const XmlName&) override {}
    void text(std::string_view) override {}

private:
    std::string_view source_;
};

struct SheetEntry {
    std::string relationship_id;
};

class WorkbookEvents final : public XmlEvents {
public:
    std::vector<SheetEntry> sheets;
    std::optional<std::string> active_tab;
    bool date1904 = false;

    void start_element(const XmlName& name, const XmlAttributes& attributes) override
    {
        if (!is_spreadsheet_namespace(name.uri)) return;
        if (name.local == "sheet") {
            const char* id = nullptr;
            // The id attribute is namespace-qualified, and its URI differs between the
            // transitional and strict forms, so both are tried.
            for (const std::string_view uri : OFFICE_RELATIONSHIPS) {
                if (!id) id = attributes.get(uri, "id");
            }
            // A sheet without an id still takes its place in the list, because activeTab counts
            // sheets by position.
            sheets.push_back({id ? id : ""});
        } else if (name.local == "workbookView" && !seen_view_) {
            // Only the first view counts, even when it has no activeTab; a later view cannot
            // change the choice.
            seen_view_ = true;
            if (const char* tab = attributes.get("activeTab")) active_tab = tab;
        } else if (name.local == "workbookPr") {
            const char* value = attributes.get("date1904");
            date1904 = value && (std::string_view(value) == "1" || std::string_view(value) == "true");
        }
    }
    void end_element(const XmlName&) override {}
    void text(std::string_view) override {}

private:
    bool seen_view_ = false;
};

}  // namespace

bool is_spreadsheet_namespace(std::string_view uri)
{
    return uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
           uri == "http://purl.oclc.org/ooxml/spreadsheetml/main";
}

// Builds the name as a stack of segments. From "xl/worksheets/sheet1.xml", the target
// "../sharedStrings.xml" starts with xl and worksheets, drops worksheets and gives
// "xl/sharedStrings.xml". A target with a leading "/" starts from the root and ignores the source
// part.
std::optional<std::string> resolve_part_name(std::string_view source_part, std::string_view target)
{
    if (target.empty()) return std::nullopt;
    std::vector<std::string_view> segments;
    auto push_path = [&segments](std::string_view path) {
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string_view segment = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (segment.empty() || segment == ".") continue;
            if (segment == "..") {
                // A ".." with nothing left to drop would climb above the archive's root.
                if (segments.empty()) return false;
                segments.pop_back();
            } else {
                segments.push_back(segment);
            }
        }
        return true;
    };
    if (!target.starts_with('/')) {
        const std::size_t slash = source_part.rfind('/');
        if (slash != std::string_view::npos && !push_path(source_part.substr(0, slash))) return std::nullopt;
    }
    // A target such as "/" resolves without error but leaves no segment, so it names no part.
    if (!push_path(target) || segments.empty()) return std::nullopt;
    std::string name;
    for (const std::string_view segment : segments) {
        if (!name.empty()) name += '/';
        name += segment;
    }
    return name;
}

std::vector<Relationship> read_relationships(const ZipArchive& archive, std::string_view part)
{
    const std::string name = part.empty() ? std::string("_rels/.rels") : relationships_part(part);
    if (!archive.contains(name)) return {};
    RelationshipsEvents events(part);
    parse_xml(archive.read(name, SMALL_PART_LIMITS), events, archive.file_name(), name);
    // The member is moved explicitly, because returning a member of a local object would otherwise
    // copy the vector.
    return std::move(events.relationships);
}

WorkbookParts find_workbook_parts(const ZipArchive& archive)
{
    const std::vector<Relationship> package = read_relationships(archive, "");
    const Relationship* document = find_type(package, "officeDocument");
    if (!document || !archive.contains(document->target)) fail_not_workbook(archive.file_name());
    const std::string& workbook_part = document->target;

    WorkbookEvents workbook;
    parse_xml(archive.read(workbook_part, SMALL_PART_LIMITS), workbook, archive.file_name(), workbook_part);
    std::size_t active = 0;
    // Without an activeTab the index stays 0, the first sheet. Otherwise the whole text must be a
    // number that fits: "2" is accepted, while "-1", "2x" and an empty text fail as damage.
    if (workbook.active_tab) {
        const std::string_view tab = *workbook.active_tab;
        const auto parsed = std::from_chars(tab.data(), tab.data() + tab.size(), active);
        if (parsed.ec != std::errc{} || parsed.ptr != tab.data() + tab.size()) {
            fail_damaged(archive.file_name(), workbook_part, "има неисправан број активног листа");
        }
    }
    // This also catches a workbook that lists no sheets, where even index 0 is out of range, and
    // so guards the indexing below.
    if (active >= workbook.sheets.size()) fail_no_sheet(archive.file_name());

    const std::vector<Relationship> relationships = read_relationships(archive, workbook_part);
    const Relationship* sheet = nullptr;
    for (const Relationship& relationship : relationships) {
        if (relationship.id == workbook.sheets[active].relationship_id) sheet = &relationship;
    }
    // The active tab may be a chart sheet, which has no rows to read, so the type is checked as
    // well as the presence of the part.
    if (!sheet || !has_type(*sheet, "worksheet") || !archive.contains(sheet->target)) {
        fail_no_sheet(archive.file_name());
    }

    WorkbookParts parts;
    parts.sheet = sheet->target;
    // Strings and styles are optional: a relationship whose part is not in the archive is treated
    // as if there were none.
    if (const Relationship* strings = find_type(relationships, "sharedStrings")) {
        if (archive.contains(strings->target)) parts.shared_strings = strings->target;
    }
    if (const Relationship* styles = find_type(relationships, "styles")) {
        if (archive.contains(styles->target)) parts.styles = styles->target;
    }
    parts.date_system = workbook.date1904 ? DateSystem::Excel1904 : DateSystem::Excel1900;
    return parts;
}

}  // namespace ledvora
