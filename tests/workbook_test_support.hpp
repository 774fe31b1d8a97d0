/*
 * Builds a minimal .xlsx package as a list of part names and contents, then packs that list into a
 * ZIP archive. text_cell and header_row produce sheet XML, which a caller puts into
 * PackageOptions; workbook_package wraps it in the workbook, relationship and sheet parts, and
 * write_zip stores the result. Between those last two calls replace_part and remove_part can
 * change single parts, which gives packages that workbook_package itself would not build.
 */
#pragma once
// Small workbook packages written part by part, for the reader's tests.
#include "base/file_io.hpp"
#include "inventory/inventory_row.hpp"

#include <zip.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ledvora::test {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes a ZIP archive holding `parts` in order, deflated.
inline void write_zip(const std::filesystem::path& path, const Parts& parts)
{
    int error = 0;
    // libzip takes names in UTF-8, on Windows too.
    zip_t* archive = zip_open(path_to_utf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path.string());
    // libzip does not copy these buffers and reads them only in zip_close, so `content` has to be
    // a reference into `parts` and not a copy that dies with the loop step. The final 0 keeps
    // libzip from freeing them.
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the source only when zip_file_add succeeds; after a failure
            // it still belongs to this function. Freeing a null source does nothing.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    // Compression and writing happen here, so a full disk or a bad path may show only now. A
    // failed zip_close leaves the archive open, and it has to be discarded to be released.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path.string());
    }
}

inline const std::string MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Used in two ways: as the namespace of r:id, and as the stem of relationship types, for instance
// with "/worksheet" added.
inline const std::string REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Works byte by byte, which is sound for UTF-8 because the bytes of a longer character are never
// ASCII. Control characters pass through unchanged, so a caller must not expect them to become
// valid XML.
inline std::string xml_escape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// An inline string cell.
inline std::string text_cell(const std::string& ref, std::string_view text)
{
    // xml:space keeps blanks at the ends, on which cases such as "MFN=42 " depend. `ref` goes in
    // unescaped.
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml_escape(text) + "</t></is></c>";
}

// A row with the thirteen labels, then `extra` (more cells of that row, such as N1).
inline std::string header_row(const std::string& extra = {}, int number = 1)
{
    const std::string n = std::to_string(number);
    std::string row = "<row r=\"" + n + "\">";
    for (std::size_t c = 0; c < LABELS.size(); ++c) {
        // Adding the index to 'A' works up to Z; index 12 gives M, so with `number` 2 the last
        // label stands in M2.
        row += text_cell(std::string(1, static_cast<char>('A' + c)) + n, LABELS[c]);
    }
    // `extra` is raw XML whose cells name their own row, so with another `number` their references
    // have to match it.
    return row + extra + "</row>";
}

// The texts go into the package as they are, so well-formed XML is up to the caller. With all four
// empty the package has an empty active sheet and neither strings nor styles.
struct PackageOptions {
    std::string sheet_data;      // the rows, without <sheetData>
    std::string shared_strings;  // the <si> items; no part when empty
    std::string styles;          // the whole styles part; none when empty
    std::string workbook_pr;     // attributes of <workbookPr>
};

// A workbook whose first sheet, "Друго", holds only a note and whose second sheet holds
// `sheet_data` and is the active one.
inline Parts workbook_package(const PackageOptions& options)
{
    Parts parts;
    parts.emplace_back("[Content_Types].xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    parts.emplace_back("_rels/.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                       "Id=\"rId1\" Type=\"" +
                           REL_NS + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    // activeTab counts from zero, so 1 means the second sheet. Its part is found through r:id and
    // the relationships, not through its place or sheetId.
    parts.emplace_back("xl/workbook.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + MAIN_NS + "\" xmlns:r=\"" +
                           REL_NS + "\"><workbookPr " + options.workbook_pr +
                           "/><bookViews><workbookView activeTab=\"1\"/></bookViews><sheets><sheet name=\"Друго\" "
                           "sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Табела\" sheetId=\"2\" "
                           "r:id=\"rId2\"/></sheets></workbook>");
    // The two sheets have different kinds of target: one relative to xl/, one absolute from the
    // package root. The second is also not called sheet2.xml, so a reader that guesses part names
    // misses it.
    std::string relationships = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"" +
                                REL_NS +
                                "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                "<Relationship Id=\"rId2\" Type=\"" +
                                REL_NS + "/worksheet\" Target=\"/xl/worksheets/other.xml\"/>";
    // The same condition adds the part itself further down; the two have to agree, or the
    // relationship would point to nothing.
    if (!options.shared_strings.empty()) {
        relationships += "<Relationship Id=\"rId3\" Type=\"" + REL_NS +
                         "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    if (!options.styles.empty()) {
        relationships += "<Relationship Id=\"rId4\" Type=\"" + REL_NS + "/styles\" Target=\"styles.xml\"/>";
    }
    parts.emplace_back("xl/_rels/workbook.xml.rels", relationships + "</Relationships>");
    // A reader that took the first sheet would meet this note in A1 instead of the labels.
    parts.emplace_back("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + MAIN_NS + "\"><sheetData><row r=\"1\">" +
                                                       text_cell("A1", "белешка") + "</row></sheetData></worksheet>");
    parts.emplace_back("xl/worksheets/other.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" +
                                                      MAIN_NS + "\"><sheetData>" + options.sheet_data +
                                                      "</sheetData></worksheet>");
    if (!options.shared_strings.empty()) {
        parts.emplace_back("xl/sharedStrings.xml",
                           "<sst xmlns=\"" + MAIN_NS + "\">" + options.shared_strings + "</sst>");
    }
    if (!options.styles.empty()) parts.emplace_back("xl/styles.xml", options.styles);
    return parts;
}

// Changes the first part of that name in place, keeping the order; an unknown name is added at the
// end.
inline void replace_part(Parts& parts, const std::string& name, std::string content)
{
    for (auto& part : parts) {
        if (part.first == name) {
            part.second = std::move(content);
            return;
        }
    }
    parts.emplace_back(name, std::move(content));
}

// An unknown name changes nothing. Relationships to the removed part stay, so the package then
// refers to a part it does not hold.
inline void remove_part(Parts& parts, const std::string& name)
{
    std::erase_if(parts, [&name](const auto& part) { return part.first == name; });
}

}  // namespace ledvora::test
